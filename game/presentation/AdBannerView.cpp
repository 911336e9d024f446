/*
 * Writes the advert label once, in Awake, from the device language that the injected Localize
 * reports; without a Localize the label is "広告", and without a text widget nothing happens.
 */
#include "game/presentation/AdBannerView.h"

#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "game/framework/Localize.h"

namespace Aquarium::Presentation {

void AdBannerView::Inject(engine::Container& container) { _localize = container.TryResolve<Framework::Localize>(); }

void AdBannerView::Awake() {
    engine::Text* text = _adBannerText.Get();
    if (!text) return;
    const bool english = _localize && _localize->GetDeviceLanguage() == Framework::Localize::DeviceLanguageEnglish;
    text->SetText(english ? "Ad" : "広告");
}

}  // namespace Aquarium::Presentation
