/*
 * Connects the settings widgets to the audio mixer, the viewing settings and the save data. Awake
 * wires the handlers and Initialize then places the widgets from the current state without setting
 * those handlers off. Slider moves go straight to the mixer, which holds the volumes until Save
 * reads them back on closing. The sleep timer and reduced motion go through the ViewingSettings
 * service, after which the labels are redrawn from it.
 */
#include "game/presentation/SettingPresenter.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/LinkOpener.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/framework/SoundManager.h"
#include "game/presentation/ClosingFade.h"
#include "game/presentation/SettingView.h"
#include "game/presentation/ViewingSettings.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Presentation {
namespace {

// Null when there is no sound manager or it has no mixer. A non-null result therefore proves that
// the sound manager exists, which the volume handlers rely on.
engine::AudioMixer* Mixer() {
    auto* sound = Framework::SoundManager::Instance();
    return sound ? sound->audioMixer : nullptr;
}

// Stream formatting gives short text for the log, such as 0.5, where std::to_string would give
// 0.500000.
std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// Linear in decibels: 0 gives -80, 0.5 gives -40 and 1 gives 0, with larger values held at 0. NaN
// is tested by name because it fails the comparison with 0 and would pass through std::min to the
// mixer.
float SettingPresenter::SliderToDecibels(float value) {
    if (std::isnan(value) || value < 0.0f) return -80.0f;
    return std::min(value, 1.0f) * 80.0f - 80.0f;
}

// The inverse of SliderToDecibels within its range: -20 dB gives 0.75. A mixer level above 0 dB
// shows as a full slider, and one below -80 as an empty one.
float SettingPresenter::DecibelsToSlider(float decibels) { return std::clamp((decibels + 80.0f) / 80.0f, 0.0f, 1.0f); }

void SettingPresenter::Inject(engine::Container& container) {
    _saveDataManager = SaveDataManager::Instance();
    _preferences = container.TryResolve<engine::Preferences>();
}

// The view's container widgets must be injected by now, because a widget that is still null is
// skipped and its control stays without a handler.
void SettingPresenter::Awake() {
    settingView = GetComponent<SettingView>();
    if (!settingView) throw std::runtime_error("settingView の取得に失敗");
    SettingView& v = *settingView;
    if (v.PrivacyButton()) Own(v.PrivacyButton()->OnClick().Subscribe([this](auto&) { OnPrivacyButton(); }));
    if (v.LicenseButton()) Own(v.LicenseButton()->OnClick().Subscribe([this](auto&) { OnLicenseButton(); }));
    if (v.EtcGameButton()) Own(v.EtcGameButton()->OnClick().Subscribe([this](auto&) { OnEtcGameButton(); }));
    if (v.CloseButton()) Own(v.CloseButton()->OnClick().Subscribe([this](auto&) { OnCloseButton(); }));
    if (v.SoundToggle())
        Own(v.SoundToggle()->OnValueChanged().Subscribe([this](const bool& on) { OnSoundValueChanged(on); }));
    if (v.BgmSlider()) Own(v.BgmSlider()->OnValueChanged().Subscribe([this](const float& x) { OnChangeBGMVolume(x); }));
    if (v.SeSlider()) Own(v.SeSlider()->OnValueChanged().Subscribe([this](const float& x) { OnChangeSEVolume(x); }));
    if (engine::Button* sleep = v.sleepTimerButton.Get())
        Own(sleep->OnClick().Subscribe([this](auto&) { OnSleepTimerButton(); }));
    if (engine::Toggle* motion = v.reducedMotionToggle.Get())
        Own(motion->OnValueChanged().Subscribe([this](const bool& on) { OnReducedMotionChanged(on); }));
}

void SettingPresenter::Show() { ShowScreen(GetGameObject()); }

// The viewing settings come first because they don't need audio, so they are shown even when the
// missing sound manager or mixer ends the method early.
void SettingPresenter::Initialize() {
    ShowViewingSettings();
    auto* sound = Framework::SoundManager::Instance();
    engine::AudioMixer* mixer = Mixer();
    if (!sound || !mixer || !settingView) return;
    // Starting levels in decibels, equal to a slider at 0.75, for the case where GetFloat leaves
    // its argument unwritten.
    float bgm = -20.0f, se = -20.0f;
    mixer->GetFloat(sound->BGMVolumeKey, bgm);
    mixer->GetFloat(sound->SEVolumeKey, se);
    // Set without notifying, so that opening the screen doesn't send the rounded or clamped slider
    // value back to the mixer.
    if (settingView->BgmSlider()) settingView->BgmSlider()->SetValueWithoutNotify(DecibelsToSlider(bgm));
    if (settingView->SeSlider()) settingView->SeSlider()->SetValueWithoutNotify(DecibelsToSlider(se));
}

// Changes only the mixer; nothing is stored until Save. Using sound without its own check is sound
// here because a mixer can only come from that same instance.
void SettingPresenter::OnChangeBGMVolume(float value) {
    auto* sound = Framework::SoundManager::Instance();
    if (engine::AudioMixer* mixer = Mixer()) mixer->SetFloat(sound->BGMVolumeKey, SliderToDecibels(value));
    engine::Log::Info("BGMVolume: " + FloatText(value));
}

void SettingPresenter::OnChangeSEVolume(float value) {
    auto* sound = Framework::SoundManager::Instance();
    if (engine::AudioMixer* mixer = Mixer()) mixer->SetFloat(sound->SEVolumeKey, SliderToDecibels(value));
    engine::Log::Info("SEVolume: " + FloatText(value));
}

// Switches the environmental sound only and leaves the mixer volumes alone. The label is updated
// even when there is no sound manager.
void SettingPresenter::OnSoundValueChanged(bool on) {
    if (settingView && settingView->SoundToggleLabel()) settingView->SoundToggleLabel()->SetText(on ? "ON" : "OFF");
    auto* sound = Framework::SoundManager::Instance();
    if (!sound) return;
    if (on)
        sound->PlayEnvironmentalSound();
    else
        sound->StopEnvironmentalSound();
}

// Zero or less reads as off. For 15 and the pattern "{0} min", the three characters of the
// placeholder are replaced to give "15 min"; a translation without the placeholder is returned
// unchanged.
std::string SettingPresenter::SleepTimerText(int minutes) const {
    if (!settingView) return {};
    if (minutes <= 0) return settingView->LocalizedText("SleepTimerOff", "Off");
    std::string text = settingView->LocalizedText("SleepTimerMinutes", "{0} min");
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(minutes));
    return text;
}

// Redraws from the service rather than from the widget that was pressed, so the labels show what
// was really accepted.
void SettingPresenter::ShowViewingSettings() {
    if (!settingView || !engine::Runtime::HasCurrent()) return;
    const auto& viewing = engine::Runtime::Current().Service<ViewingSettings>();
    if (engine::Text* label = settingView->sleepTimerLabel.Get())
        label->SetText(SleepTimerText(viewing.SleepMinutes()));
    if (engine::Toggle* motion = settingView->reducedMotionToggle.Get())
        motion->SetIsOnWithoutNotify(viewing.ReducedMotion());
    if (engine::Text* label = settingView->reducedMotionLabel.Get())
        label->SetText(viewing.ReducedMotion() ? "ON" : "OFF");
}

void SettingPresenter::OnSleepTimerButton() {
    if (!engine::Runtime::HasCurrent()) return;
    auto& viewing = engine::Runtime::Current().Service<ViewingSettings>();
    // The next choice is worked out from the service's current value, so this class keeps no
    // position of its own. The preferences are passed along for storing and may be null if the
    // container had none.
    viewing.SetSleepMinutes(ViewingSettings::NextSleepChoice(viewing.SleepMinutes()), _preferences);
    ShowViewingSettings();
}

void SettingPresenter::OnReducedMotionChanged(bool on) {
    if (!engine::Runtime::HasCurrent()) return;
    engine::Runtime::Current().Service<ViewingSettings>().SetReducedMotion(on, _preferences);
    ShowViewingSettings();
}

void SettingPresenter::Hide() { CloseScreen(GetGameObject()); }

// The screen can be hidden first because Save reads the mixer and not the sliders.
void SettingPresenter::OnCloseButton() {
    Hide();
    Save();
}

// Stores decibels, not slider values, so no conversion is lost on the way. If the sound manager,
// mixer or save data is missing, nothing is written and the earlier setting stays.
void SettingPresenter::Save() {
    auto* sound = Framework::SoundManager::Instance();
    engine::AudioMixer* mixer = Mixer();
    if (!sound || !mixer || !_saveDataManager) return;
    float bgm = -20.0f, se = -20.0f;
    mixer->GetFloat(sound->BGMVolumeKey, bgm);
    mixer->GetFloat(sound->SEVolumeKey, se);
    _saveDataManager->SaveSoundSetting(bgm, se);
}

void SettingPresenter::OnPrivacyButton() { engine::LinkOpener::Open(privacyURL); }
void SettingPresenter::OnLicenseButton() { engine::LinkOpener::Open(licenseURL); }
void SettingPresenter::OnEtcGameButton() { engine::LinkOpener::Open(etcGameURL); }

}  // namespace Aquarium::Presentation
