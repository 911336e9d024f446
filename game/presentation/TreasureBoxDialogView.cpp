/*
 * Finds the dialog's two buttons and its message by identifier, then writes their localized texts.
 * Inject must run before Awake, which skips a widget that was not found.
 */
#include "game/presentation/TreasureBoxDialogView.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/Localize.h"

namespace Aquarium::Presentation {

void TreasureBoxDialogView::Inject(engine::Container& container) {
    localize = container.TryResolve<Framework::Localize>();
    discardButton = container.TryResolve<engine::Button>("DiscardButton");
    watchMovieButton = container.TryResolve<engine::Button>("WatchMovieButton");
    dialogText = container.TryResolve<engine::Text>("TreasureBoxDialogText");
}

void TreasureBoxDialogView::Awake() {
    if (!localize) return;
    // The button's label has no identifier of its own here; it is the text found among the
    // button's children.
    if (engine::Button* discard = discardButton.Get())
        if (auto* label = discard->GetGameObject().GetComponentInChildren<engine::Text>())
            label->SetText(localize->GetText("DiscardButton"));
    // This label is reached through the button, while the presenter writes its loading and ready
    // texts through watchMovieButtonText, which is set in the scene.
    if (engine::Button* watch = watchMovieButton.Get())
        if (auto* label = watch->GetGameObject().GetComponentInChildren<engine::Text>())
            label->SetText(localize->GetText("WatchMovieButton"));
    if (engine::Text* text = dialogText.Get()) text->SetText(localize->GetText("TreasureBoxDialogText"));
}

}  // namespace Aquarium::Presentation
