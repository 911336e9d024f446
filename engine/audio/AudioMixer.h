#pragma once
// Our own mixer: groups ("Master" and the buses under it), exposed parameters that carry a group's
// level in decibels, and the voices that play through the groups.
//
// Levels are attenuations in dB: 0 is full level, -80 and below is exactly silent, and the gain of
// a level is 10^(dB/20). A voice is heard at its own volume times the gains of its group and of
// every group above it. The summed output then passes a fixed master gain (0 dB unless the owner
// sets one; the game's AudioSystem sets its own) and a peak limiter (see AudioLimiter), so loud
// settings squeeze instead of clipping.
//
// Threads: the main thread changes levels and starts voices while the audio thread calls Render.
// One mutex guards the groups, the parameters and the voice list; Render holds it for a whole
// block, so each block is mixed with one consistent set of levels. Render is also what tests call
// to hear the mix offline, without a device.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioLimiter.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioClip;

class AudioMixer {
public:
    static constexpr float SilentDecibels = -80.0f;
    static constexpr float MaxDecibels = 20.0f;
    static constexpr int DefaultSampleRate = 48000;

    /// A mixer with one group, "Master", rendering at sampleRate frames per second.
    explicit AudioMixer(int sampleRate = DefaultSampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    /// The gain of a level: 0 at -80 dB and below, 10^(dB/20) above.
    static float DecibelsToGain(float decibels);

    /// The root group every other group feeds into.
    [[nodiscard]] AudioMixerGroup* Master() const { return _groups.front().get(); }
    /// Adds a group under parent (Master when null). A name that exists already returns that group.
    /// Warning: group pointers are valid as long as the mixer lives.
    AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    /// The group of that name, or nullptr.
    [[nodiscard]] AudioMixerGroup* FindGroup(const std::string& name) const;

    /// Exposes group's level under name. False when the name is taken or the group is another mixer's.
    bool ExposeParameter(const std::string& name, AudioMixerGroup* group);
    /// Sets the level in dB of the parameter's group, kept within -80..20. False (nothing changes)
    /// for an unknown name or a level that is not a number.
    bool SetFloat(const std::string& name, float decibels);
    /// Reads the level in dB of the parameter's group into out. False for an unknown name (out untouched).
    bool GetFloat(const std::string& name, float& out) const;

    /// Starts a voice of clip through group (this mixer's; Master when null). Returns nullptr for an
    /// empty clip or a group of another mixer.
    std::shared_ptr<AudioVoice> Play(std::shared_ptr<const AudioClip> clip, const AudioMixerGroup* group, float volume,
                                     bool loop);
    /// Voices that are still in the mix (stopped ones leave at the next block).
    [[nodiscard]] size_t VoiceCount() const;

    /// The gain in dB applied to the summed groups before the limiter (not a group level: it is
    /// not clamped to -80..20 and no parameter exposes it). NaN is ignored.
    void SetMasterGain(float decibels);
    [[nodiscard]] float MasterGain() const;

    /// Mixes the next `frames` frames of interleaved float stereo into out (overwriting it), through
    /// the master gain and the limiter. Called by the audio device's thread, or by tests directly.
    void Render(float* out, int frames);

    [[nodiscard]] int SampleRate() const;
    /// Changes the output rate (the device may grant another rate than asked); clips are resampled.
    void SetSampleRate(int sampleRate);

private:
    // Per-group gain including every ancestor; parents precede children in _groups. Lock held.
    void ComputeGains();

    mutable std::mutex _mutex;
    int _sampleRate;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, AudioMixerGroup*, std::less<>> _parameters;
    std::vector<std::shared_ptr<AudioVoice>> _voices;
    std::vector<float> _gains;  // scratch of ComputeGains, indexed like _groups
    float _masterGainDb = 0.0f;
    AudioLimiter _limiter;
};

}  // namespace engine
