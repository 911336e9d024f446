/*
 * Fills in the dialog's caption and the collect button's label from the text source. Inject must
 * run before Awake, which writes nothing without that source.
 */
#include "game/presentation/WelcomeBackView.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/Localize.h"

namespace Aquarium::Presentation {

void WelcomeBackView::Inject(engine::Container& container) {
    _localize = container.TryResolve<Framework::Localize>();
    captionText = container.TryResolve<engine::Text>("DailyBonusDialogText");
}

void WelcomeBackView::Awake() {
    if (!_localize) return;
    if (engine::Text* caption = captionText.Get()) caption->SetText(_localize->GetText("DailyBonusDialogText"));
    // The button is not looked up in Inject, so it has to be set by other means before this runs.
    // The double button's label is left to the presenter, which changes it as the advert loads.
    if (engine::Button* collect = collectButton.Get())
        if (auto* label = collect->GetGameObject().GetComponentInChildren<engine::Text>())
            label->SetText(_localize->GetText("CollectButton"));
}

}  // namespace Aquarium::Presentation
