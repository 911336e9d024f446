/*
 * Collects the settings screen's widgets and gives its captions their localised text. Inject has
 * to run before Awake, which reads the localisation and the text widgets found there. The
 * presenter then reaches the widgets through the getters and gets its changing labels through
 * LocalizedText.
 */
#include "game/presentation/SettingView.h"

#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/framework/Localize.h"

namespace Aquarium::Presentation {

void SettingView::Inject(engine::Container& c) {
    privacyButton = c.TryResolve<engine::Button>("PrivacyButton");
    closeButton = c.TryResolve<engine::Button>("CloseButton");
    _licenseButton = c.TryResolve<engine::Button>("LicenseButton");
    _etcGameButton = c.TryResolve<engine::Button>("EtcGameButton");
    _soundToggle = c.TryResolve<engine::Toggle>("SoundToggle");
    // Shares its identifier with the toggle above; the requested type tells the two apart.
    _soundToggleLabel = c.TryResolve<engine::Text>("SoundToggle");
    captionText = c.TryResolve<engine::Text>("SettingCaptionText");
    soundText = c.TryResolve<engine::Text>("SoundSettingCaption");
    etcGameButtonText = c.TryResolve<engine::Text>("EtcGameButtonText");
    _localize = c.TryResolve<Framework::Localize>();
}

// The fallback covers only a missing localisation; for an unknown key the result is whatever
// GetText returns.
std::string SettingView::LocalizedText(const std::string& key, const std::string& fallback) const {
    return _localize ? _localize->GetText(key) : fallback;
}

void SettingView::Awake() {
    // Without localisation the captions keep the text set in the scene.
    if (!_localize) return;
    if (captionText) captionText->SetText(_localize->GetText("OptionCaption"));
    if (soundText) soundText->SetText(_localize->GetText("OptionSoundSettings"));
    if (etcGameButtonText) etcGameButtonText->SetText(_localize->GetText("EtcGameButton"));
}

}  // namespace Aquarium::Presentation
