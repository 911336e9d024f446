/*
 * Registers a factory that builds a dialog in code each time a copy of the template is made. A
 * call creates the canvas root with its view, presenter and fade, then lays out backdrop, panel,
 * message and buttons beneath it, storing the parts in the view's fields as it goes. The root is
 * returned inactive, with an empty message.
 */
#include "game/content/DialogTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedPanel.h"
#include "engine/ui/Text.h"
#include "game/content/FadeIn.h"
#include "game/content/SoundContent.h"
#include "game/content/UiKit.h"
#include "game/framework/Localize.h"
#include "game/presentation/DialogPresenter.h"
#include "game/presentation/DialogView.h"

namespace Aquarium::Content {

void RegisterDialogTemplate(Framework::Localize* localize) {
    // The factory holds this Ref by value because it runs after registration has returned, and it
    // tests the Ref for every label.
    engine::Ref<Framework::Localize> texts(localize);
    engine::Resources::RegisterTemplate(
        Presentation::DialogPresenter::TemplatePath, [texts](engine::Transform* parent) -> engine::GameObject* {
            // Both a lost Localize and a key that yields empty text end in the fallback, so a
            // button is not left blank.
            auto label = [&](const char* key, const char* fallback) {
                std::string text = texts ? texts->GetText(key) : std::string();
                return text.empty() ? std::string(fallback) : text;
            };
            engine::GameObject* root = engine::GameObject::Create("DialogCanvas", parent);
            root->AddComponent<engine::Canvas>()->SetSortOrder(DialogCanvasSortOrder);
            auto* view = root->AddComponent<Presentation::DialogView>();
            root->AddComponent<Presentation::DialogPresenter>();
            root->AddComponent<FadeIn>();

            view->_background = UiKit::Fill("Backdrop", root, UiKit::BackdropColor);
            engine::Image* box = UiKit::Panel("DialogPanel", root);
            UiKit::Place(&box->GetGameObject(), {0.5f, 0.5f}, {0, 0}, {460, 300});
            engine::Text* message = UiKit::Label("Description", &box->GetGameObject(), "", 24);
            // The 100 at the bottom keeps the message above the button row, which reaches 24 + 60
            // = 84.
            UiKit::Span(&message->GetGameObject(), {0, 0}, {1, 1}, {28, 100}, {28, 28});
            view->description = message;

            view->okButton = UiKit::MakeButton("OKButton", &box->GetGameObject(), label("OKButtonText", "OK"));
            UiKit::Place(&view->okButton->GetGameObject(), {0.5f, 0.0f}, {0, 24}, {200, 60});
            // Yes spans 15 to 195 right of centre and No mirrors it, leaving a gap of 30. OK spans
            // -100 to 100 and would overlap both, so it can't be shown together with them.
            view->yesButton = UiKit::MakeButton("YesButton", &box->GetGameObject(), label("YesButtonText", "Yes"));
            UiKit::Place(&view->yesButton->GetGameObject(), {0.5f, 0.0f}, {105, 24}, {180, 60});
            view->noButton = UiKit::MakeButton("NoButton", &box->GetGameObject(), label("NoButtonText", "No"), 24.0f,
                                               UiKit::QuietButtonColor);
            UiKit::Place(&view->noButton->GetGameObject(), {0.5f, 0.0f}, {-105, 24}, {180, 60});
            // Shown by ShowDialog once its text and buttons are set.
            root->SetActive(false);
            root->AddComponent<OpenSound>();  // once hidden: it sounds when shown, not when built
            return root;
        });
}

}  // namespace Aquarium::Content
