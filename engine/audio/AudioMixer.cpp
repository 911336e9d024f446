/*
 * Mixes playing voices into stereo blocks. Play adds a voice to a shared list; Render works out
 * the group gains, lets each voice add itself to the block, drops those that have ended, then
 * applies the master gain and the limiter. Level changes are stored in decibels and turned into
 * linear gains at the next block.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

AudioMixer::AudioMixer(int sampleRate)
    : _sampleRate(sampleRate > 0 ? sampleRate : DefaultSampleRate), _limiter(_sampleRate) {
    // Master takes index 0, which is why the front of _groups serves as the default parent.
    _groups.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, "Master", nullptr, 0)));
}

AudioMixer::~AudioMixer() {
    // Owners may still hold their voices: make them read as stopped rather than playing forever.
    for (auto& v : _voices) v->Stop();
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negated comparison so that NaN also gives silence. Above the floor, -20 dB
    // gives 0.1 and 0 dB gives 1.
    if (!(decibels > SilentDecibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    std::lock_guard lock(_mutex);
    // An existing name wins: its group comes back with its old parent, and the parent argument is
    // ignored.
    for (auto& g : _groups)
        if (g->Name() == name) return g.get();
    if (!parent) parent = _groups.front().get();
    ENGINE_ASSERT(parent->_mixer == this, "AudioMixer::AddGroup: the parent group belongs to another mixer");
    // If execution continues past the assert, Master replaces the foreign parent, whose _index
    // would point into another mixer's list.
    if (parent->_mixer != this) parent = _groups.front().get();
    // The index is the list size before the push, so a group's index is higher than its parent's.
    // ComputeGains relies on that order.
    _groups.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, name, parent, int(_groups.size()))));
    return _groups.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    std::lock_guard lock(_mutex);
    for (auto& g : _groups)
        if (g->Name() == name) return g.get();
    return nullptr;
}

bool AudioMixer::ExposeParameter(const std::string& name, AudioMixerGroup* group) {
    if (!group || group->_mixer != this) return false;
    std::lock_guard lock(_mutex);
    // emplace leaves an existing entry alone and reports false, so a taken name keeps its first
    // group.
    return _parameters.emplace(name, group).second;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    // NaN has to be refused here because std::clamp would let it through.
    if (std::isnan(decibels)) return false;
    std::lock_guard lock(_mutex);
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    it->second->_volumeDb = std::clamp(decibels, SilentDecibels, MaxDecibels);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& out) const {
    std::lock_guard lock(_mutex);
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    out = it->second->_volumeDb;
    return true;
}

std::shared_ptr<AudioVoice> AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const AudioMixerGroup* group,
                                             float volume, bool loop) {
    if (!clip || clip->Empty()) return nullptr;
    if (!group) group = Master();
    if (group->_mixer != this) return nullptr;
    // The voice is built before the lock is taken, so the audio thread does not wait while it is
    // being set up.
    auto voice = std::make_shared<AudioVoice>(std::move(clip), group, volume, loop);
    if (!voice->Valid()) {
        Log::Warning("AudioMixer: clip '" + voice->Clip().Name() + "' cannot be decoded; not played");
        return nullptr;
    }
    std::lock_guard lock(_mutex);
    _voices.push_back(voice);
    return voice;
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

void AudioMixer::ComputeGains() {
    _gains.resize(_groups.size());
    for (size_t i = 0; i < _groups.size(); ++i) {
        const AudioMixerGroup& g = *_groups[i];
        float gain = DecibelsToGain(g._volumeDb);
        // The parent's entry is already final because it comes earlier in the list. With Master at
        // -20 dB (0.1) and a child at -20 dB, the child ends at 0.01, or -40 dB.
        if (g._parent) gain *= _gains[size_t(g._parent->_index)];
        _gains[i] = gain;
    }
}

void AudioMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    // Voices add to what the buffer holds, so it must start at zero; with no voices the block
    // stays silent.
    std::fill(out, out + 2 * size_t(frames), 0.0f);
    std::lock_guard lock(_mutex);
    ComputeGains();
    std::erase_if(_voices, [&](const std::shared_ptr<AudioVoice>& v) {
        // Step is the number of clip frames per output frame: a 44100 Hz clip in a 48000 Hz mix
        // advances 0.91875 each time.
        const double step = double(v->Clip().SampleRate()) / double(_sampleRate);
        const float gain = v->Volume() * _gains[size_t(v->Group()->_index)];
        // MixInto returns false once a voice is done, and erasing it here releases the mixer's
        // share of it.
        return !v->MixInto(out, frames, step, gain);
    });
    if (_masterGainDb != 0.0f) {
        const float master = std::pow(10.0f, _masterGainDb / 20.0f);
        for (size_t i = 0; i < 2 * size_t(frames); ++i) out[i] *= master;
    }
    _limiter.Process(out, frames);
}

void AudioMixer::SetMasterGain(float decibels) {
    if (std::isnan(decibels)) return;
    std::lock_guard lock(_mutex);
    _masterGainDb = decibels;
}

float AudioMixer::MasterGain() const {
    std::lock_guard lock(_mutex);
    return _masterGainDb;
}

int AudioMixer::SampleRate() const {
    std::lock_guard lock(_mutex);
    return _sampleRate;
}

void AudioMixer::SetSampleRate(int sampleRate) {
    if (sampleRate <= 0) return;
    std::lock_guard lock(_mutex);
    _sampleRate = sampleRate;
    // The limiter's release depends on the rate, so both change under one lock and no block sees
    // them disagree.
    _limiter.SetSampleRate(sampleRate);
}

}  // namespace engine
