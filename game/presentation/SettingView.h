#pragma once
// The settings screen's widgets. Most come from the container under their identifiers; the two
// sliders are set in the scene. Writes the fixed captions when it wakes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace engine
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Presentation {

class SettingView : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::Slider> bgmSlider;
    engine::Ref<engine::Slider> seSlider;
    // The sleep timer's row (a button stepping through the choices) and reduced motion's toggle.
    engine::Ref<engine::Button> sleepTimerButton;
    engine::Ref<engine::Text> sleepTimerLabel;
    engine::Ref<engine::Toggle> reducedMotionToggle;
    engine::Ref<engine::Text> reducedMotionLabel;

protected:
    void Inject(engine::Container& container) override;
    /// Captions of "OptionCaption", "OptionSoundSettings" and "EtcGameButton".
    void Awake() override;

public:
    [[nodiscard]] engine::Button* PrivacyButton() const { return privacyButton.Get(); }
    [[nodiscard]] engine::Button* CloseButton() const { return closeButton.Get(); }
    [[nodiscard]] engine::Button* LicenseButton() const { return _licenseButton.Get(); }
    [[nodiscard]] engine::Button* EtcGameButton() const { return _etcGameButton.Get(); }
    [[nodiscard]] engine::Toggle* SoundToggle() const { return _soundToggle.Get(); }
    [[nodiscard]] engine::Text* SoundToggleLabel() const { return _soundToggleLabel.Get(); }
    [[nodiscard]] engine::Slider* BgmSlider() const { return bgmSlider.Get(); }
    [[nodiscard]] engine::Slider* SeSlider() const { return seSlider.Get(); }
    /// The localised text of `key`, or `fallback` without the localisation.
    [[nodiscard]] std::string LocalizedText(const std::string& key, const std::string& fallback) const;

private:
    engine::Ref<engine::Button> privacyButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> _licenseButton;
    engine::Ref<engine::Button> _etcGameButton;
    engine::Ref<engine::Toggle> _soundToggle;
    engine::Ref<engine::Text> _soundToggleLabel;
    engine::Ref<engine::Text> captionText;
    engine::Ref<engine::Text> soundText;
    engine::Ref<engine::Text> etcGameButtonText;
    engine::Ref<Framework::Localize> _localize;
};

}  // namespace Aquarium::Presentation
