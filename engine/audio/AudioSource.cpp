/*
 * Plays clips for a game object by starting voices in a mixer and keeping shared handles to them.
 * Play and PlayOneShot first ask TargetMixer where to go; later volume, loop and stop calls act on
 * the kept voices. The mixer holds the voices too, so a voice must be stopped, not just released,
 * to fall silent.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"

namespace engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Inject(Container& container) { _containerMixer = container.TryResolve<AudioMixer>(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves its voice playing without a break.
    if (clip == _clip) return;
    if (_voice) _voice->Stop();
    _voice.reset();
    _clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice) _voice->SetLoop(loop);
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice) _voice->SetVolume(_volume);
    // Each one-shot keeps its own scale so the product can be rebuilt: volume 0.5 with scale 0.8
    // gives 0.4.
    for (auto& [voice, scale] : _oneShots) voice->SetVolume(_volume * scale);
}

AudioMixer* AudioSource::TargetMixer(const char* operation) {
    if (!Enabled() || !GetGameObject().ActiveInHierarchy()) {
        Log::Warning(std::string("audio: ") + operation + " on a disabled AudioSource of '" + Name() + "' is ignored");
        return nullptr;
    }
    if (_outputGroup) return &_outputGroup->Mixer();
    if (_containerMixer) return _containerMixer;
    Log::Warning(std::string("audio: AudioSource of '") + Name() + "' has no mixer to play into");
    return nullptr;
}

void AudioSource::Play() {
    if (!_clip || _clip->Empty()) return;
    AudioMixer* mixer = TargetMixer("Play");
    if (!mixer) return;
    // The old voice stops only after a mixer is found, so a refused Play leaves it alone.
    if (_voice) _voice->Stop();
    _voice = mixer->Play(_clip, _outputGroup, _volume, _loop);
}

void AudioSource::Stop() {
    if (_voice) _voice->Stop();
    _voice.reset();
    for (auto& [voice, scale] : _oneShots) voice->Stop();
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const { return _voice && _voice->IsPlaying(); }

float AudioSource::Time() const { return IsPlaying() ? float(_voice->Time()) : 0.0f; }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || clip->Empty() || std::isnan(volumeScale)) return;
    AudioMixer* mixer = TargetMixer("PlayOneShot");
    if (!mixer) return;
    // Finished one-shots are cleared out here, which keeps the list from growing with every sound
    // played.
    std::erase_if(_oneShots, [](auto& entry) { return !entry.first->IsPlaying(); });
    volumeScale = std::max(volumeScale, 0.0f);
    // A null voice is not stored, so SetVolume and Stop can use the entries without checking.
    if (auto voice = mixer->Play(std::move(clip), _outputGroup, _volume * volumeScale, false))
        _oneShots.emplace_back(std::move(voice), volumeScale);
}

}  // namespace engine
