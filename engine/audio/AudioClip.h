#pragma once
// A sound held in memory: interleaved float samples (-1..1), mono or stereo, at its own sample
// rate. Clips are immutable once made and shared by every source that plays them, so the audio
// thread can read them without a lock. Loading from disk lives in WavFile.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// Makes a clip from interleaved samples; channels must be 1 or 2 and sampleRate positive
    /// (otherwise the clip is empty). A trailing partial frame is dropped.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    /// Makes a clip from 16-bit PCM samples (full scale 32768 maps to 1.0).
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int sampleRate, int channels,
                                                const std::vector<short>& samples);

    /// The clip's name: for a file, its name without folder and extension ("SE_Tap").
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] int SampleRate() const { return _sampleRate; }
    [[nodiscard]] int Channels() const { return _channels; }
    /// Number of sample frames (one sample per channel each).
    [[nodiscard]] size_t Frames() const { return _channels > 0 ? _samples.size() / _channels : 0; }
    /// Length in seconds.
    [[nodiscard]] double Length() const { return _sampleRate > 0 ? double(Frames()) / _sampleRate : 0.0; }
    [[nodiscard]] bool Empty() const { return Frames() == 0; }
    /// The interleaved samples (Frames() * Channels() values).
    [[nodiscard]] const std::vector<float>& Samples() const { return _samples; }
    /// One sample; frame and channel must be in range.
    [[nodiscard]] float Sample(size_t frame, int channel) const { return _samples[frame * _channels + channel]; }

private:
    std::string _name;
    int _sampleRate = 0;
    int _channels = 0;
    std::vector<float> _samples;
};

}  // namespace engine
