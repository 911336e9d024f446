/*
 * Shows and hides the menu button and header from an idle timer, and swaps the menu button for the
 * panel on clicks. Update advances the timer only while the panel is inactive, and a new touch
 * resets it. The click handlers are bound in Start and owned by the component.
 */
#include "game/presentation/MenuUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/domain/TouchManager.h"

namespace Aquarium::Presentation {
namespace {

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
engine::GameObject* ObjectOf(engine::Button* button) { return button ? &button->GetGameObject() : nullptr; }

}  // namespace

void MenuUIController::Awake() {
    SetShown(false);
    // Undoes half of the line above: the header alone stays hidden until Start shows both.
    SetActive(ObjectOf(_menuButton.Get()), true);
    SetActive(_menuUI.Get(), false);
}

void MenuUIController::Start() {
    elapsedTimeSinceShownUI = 0.0f;
    SetShown(true);
    if (_menuButton) Own(_menuButton->OnClick().Subscribe([this](auto&) { OpenMenu(); }));
    if (_menuCloseButton) Own(_menuCloseButton->OnClick().Subscribe([this](auto&) { CloseMenu(); }));
}

void MenuUIController::Update() {
    if (_menuUI && _menuUI->ActiveSelf()) return;
    elapsedTimeSinceShownUI += engine::Time::DeltaTime();
    if (elapsedTimeSinceShownUI >= uiHideTime) SetShown(false);
    // Checked after the timeout so that a touch beginning in the very frame the limit is reached
    // still leaves the button and header visible.
    auto* touches = Domain::TouchManager::Instance();
    if (touches && touches->GetTouch() == Domain::TouchInfo::Began) {
        elapsedTimeSinceShownUI = 0.0f;
        SetShown(true);
    }
}

void MenuUIController::SetShown(bool shown) {
    SetActive(ObjectOf(_menuButton.Get()), shown);
    SetActive(_headerUI.Get(), shown);
}

void MenuUIController::OpenMenu() {
    SetActive(ObjectOf(_menuButton.Get()), false);
    SetActive(_menuUI.Get(), true);
}

void MenuUIController::CloseMenu() {
    SetActive(ObjectOf(_menuButton.Get()), true);
    SetActive(_menuUI.Get(), false);
}

}  // namespace Aquarium::Presentation
