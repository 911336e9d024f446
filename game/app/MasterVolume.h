#pragma once
// The level of all sound together, over the music and effect volumes of the settings: the M key's
// mute and the sleep timer's fade. It drives the mixer's Master group through the exposed
// parameter "MasterVolume", so the players' own volumes are left as they set them (and as saved).
#include <string>

namespace engine {
class AudioMixer;
}

namespace Aquarium::App {

class MasterVolume {
public:
    static inline const std::string ParameterName = "MasterVolume";

    /// Exposes the mixer's Master group (once) and applies the current level.
    void Attach(engine::AudioMixer* mixer);

    [[nodiscard]] bool Muted() const { return _muted; }
    void SetMuted(bool muted);
    void ToggleMute() { SetMuted(!_muted); }
    /// A factor 0..1 on the level (the sleep timer's fade); 1 is the settings' own level.
    void SetFade(float fade);
    [[nodiscard]] float Fade() const { return _fade; }
    /// The Master group's level in dB: -80 (silent) when muted or faded out.
    [[nodiscard]] float Decibels() const;

private:
    void Apply();

    engine::AudioMixer* _mixer = nullptr;
    bool _muted = false;
    float _fade = 1.0f;
};

}  // namespace Aquarium::App
