/*
 * Fills the panel's caption and movie button label from the text table, in Awake and again
 * whenever the presenter calls WriteTexts on a movie button press; without a Localize the scene's
 * own texts stay.
 */
#include "game/presentation/AdditionalPointView.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/Localize.h"

namespace Aquarium::Presentation {

void AdditionalPointView::Inject(engine::Container& container) {
    _localize = container.TryResolve<Framework::Localize>();
}

void AdditionalPointView::Awake() { WriteTexts(); }

void AdditionalPointView::WriteTexts() {
    if (!_localize) return;
    if (engine::Text* caption = captionText.Get())
        caption->SetText(_localize->GetText("AdditionalPointDialogCaptionText"));
    // The label is looked up below the button's object, so a button without a text child is
    // skipped.
    if (engine::Button* movie = movieButton.Get())
        if (auto* label = movie->GetGameObject().GetComponentInChildren<engine::Text>())
            label->SetText(_localize->GetText("AdditionalPointDialogMovieButton"));
}

}  // namespace Aquarium::Presentation
