#pragma once
// The settings screen: the music and effect volumes (heard at once through the mixer, stored only
// when the screen is closed with its close button), the sound toggle, the sleep timer and reduced
// motion (both stored at once, beside the volumes), and the three page links.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Preferences;
}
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

protected:
    void Inject(engine::Container& container) override;
    /// Takes the view of its own object (throws naming it when missing) and wires the widgets.
    void Awake() override;
    void Start() override { Initialize(); }

public:
    /// Shows the screen.
    void Show();
    /// Places both sliders from the mixer's current volumes.
    void Initialize();
    void OnChangeBGMVolume(float value);
    void OnChangeSEVolume(float value);
    /// The sleep timer's button: the next choice (off, 15, 30, 60, 90 minutes, off...).
    void OnSleepTimerButton();
    void OnReducedMotionChanged(bool on);
    /// The sleep timer's label for a choice: "Off", "15 min".
    [[nodiscard]] std::string SleepTimerText(int minutes) const;

private:
    void OnSoundValueChanged(bool on);
    void Hide();
    void OnCloseButton();
    void Save();
    void OnPrivacyButton();
    void OnLicenseButton();
    void OnEtcGameButton();
    void ShowViewingSettings();

    engine::Ref<SettingView> settingView;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Preferences* _preferences = nullptr;
};

}  // namespace Aquarium::Presentation
