/*
 * Combines the mute and the fade into one level in decibels and sends it to a mixer parameter.
 * Both setters store their value even without a mixer; Attach then applies whatever was set before
 * it.
 */
#include "game/app/MasterVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace Aquarium::App {

void MasterVolume::Attach(engine::AudioMixer* mixer) {
    _mixer = mixer;
    if (!_mixer) return;
    float current = 0.0f;
    if (!_mixer->GetFloat(ParameterName, current)) _mixer->ExposeParameter(ParameterName, _mixer->Master());
    Apply();
}

void MasterVolume::SetMuted(bool muted) {
    if (muted == _muted) return;
    _muted = muted;
    engine::Log::Info(muted ? "sound muted" : "sound unmuted");
    Apply();
}

void MasterVolume::SetFade(float fade) {
    // A NaN would pass through clamp unchanged, so it is taken as full level.
    fade = std::isnan(fade) ? 1.0f : std::clamp(fade, 0.0f, 1.0f);
    if (fade == _fade) return;
    _fade = fade;
    Apply();
}

float MasterVolume::Decibels() const {
    if (_muted || _fade <= 0.0f) return engine::AudioMixer::SilentDecibels;
    // A fade of 0.5 gives about -6 dB and 0.1 gives -20 dB; max stops tiny factors at the silent
    // level.
    return std::max(engine::AudioMixer::SilentDecibels, 20.0f * std::log10(_fade));
}

void MasterVolume::Apply() {
    if (_mixer) _mixer->SetFloat(ParameterName, Decibels());
}

}  // namespace Aquarium::App
