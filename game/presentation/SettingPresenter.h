#pragma once
// The settings screen: the music and effect volumes (heard at once through the mixer, stored only
// when the screen is closed with its close button), the sound toggle, and the three page links.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::Presentation {

class SettingView;

class SettingPresenter : public engine::Component {
public:
    // Page addresses (settings of the scene).
    std::string privacyURL;
    std::string licenseURL;
    std::string etcGameURL;

    /// Slider value 0..1 to mixer decibels: -80 below 0, else min(v, 1) * 80 - 80.
    static float SliderToDecibels(float value);
    /// Decibels to a slider value: (dB + 80) / 80 within 0..1.
    static float DecibelsToSlider(float decibels);

    void Inject(engine::Container& container) override;
    /// Takes the view of its own object (throws naming it when missing) and wires the widgets.
    void Awake() override;
    void Start() override { Initialize(); }

    /// Shows the screen.
    void Show();
    /// Places both sliders from the mixer's current volumes.
    void Initialize();
    void OnChangeBGMVolume(float value);
    void OnChangeSEVolume(float value);

private:
    void OnSoundValueChanged(bool on);
    void Hide();
    void OnCloseButton();
    void Save();
    void OnPrivacyButton();
    void OnLicenseButton();
    void OnEtcGameButton();

    engine::Ref<SettingView> settingView;
    engine::Ref<SaveDataManager> _saveDataManager;
};

}  // namespace Aquarium::Presentation
