/*
 * Turns an Escape press into a single click on a button the screens already have, so closing runs
 * through that button's own click handling. CloseTopMost tries the candidates in a fixed order,
 * and Press tells it whether to stop or go on to the next one.
 */
#include "game/content/EscapeCloser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/presentation/AdditionalPointView.h"
#include "game/presentation/DialogView.h"
#include "game/presentation/TreasureBoxDialogView.h"
#include "game/presentation/WelcomeBackView.h"

namespace Aquarium::Content {
namespace {

// A null or inactive button gives false, which lets the callers' || chains move on; true means a
// click was sent.
bool Press(engine::Button* button) {
    if (!button || !button->GetGameObject().ActiveInHierarchy()) return false;
    button->Click();
    return true;
}

// The active button of this name under the active object `screen`.
bool PressIn(const char* screen, const char* buttonName) {
    engine::GameObject* root = engine::GameObject::Find(screen);
    if (!root) return false;
    // The first button with this name decides: if it is inactive the result is false, and a later
    // namesake is not tried.
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>())
        if (button->GetGameObject().Name() == buttonName) return Press(button);
    return false;
}

}  // namespace

void EscapeCloser::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) CloseTopMost();
}

bool EscapeCloser::CloseTopMost() {
    auto dialogs = engine::Runtime::Current().FindObjectsOfType<Presentation::DialogView>();
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        Presentation::DialogView* view = *it;
        if (!view->GetGameObject().ActiveInHierarchy()) continue;
        // OK is tried only when No is null or inactive. A dialog offering neither is passed over,
        // and the search goes on below it.
        if (Press(view->NoButton()) || Press(view->OKButton())) return true;
    }
    // The reward dialogs, the day's first one included: as their plain choice (no video).
    auto& rt = engine::Runtime::Current();
    for (auto* view : rt.FindObjectsOfType<Presentation::TreasureBoxDialogView>())
        if (view->GetGameObject().ActiveInHierarchy() && Press(view->DiscardButton())) return true;
    for (auto* view : rt.FindObjectsOfType<Presentation::AdditionalPointView>())
        if (view->GetGameObject().ActiveInHierarchy() && Press(view->CloseButton())) return true;
    for (auto* view : rt.FindObjectsOfType<Presentation::WelcomeBackView>())
        if (view->GetGameObject().ActiveInHierarchy() && Press(view->CollectButton())) return true;
    return PressIn("StoreScreen", "BackButton") || PressIn("SettingScreen", "CloseButton") ||
           PressIn("FooterMenu", "MenuCloseButton");
}

}  // namespace Aquarium::Content
