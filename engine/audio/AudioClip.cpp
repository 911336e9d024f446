#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) return;
    _sampleRate = sampleRate;
    _channels = channels;
    _samples = std::move(samples);
    _samples.resize(_samples.size() - _samples.size() % channels);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                                                const std::vector<short>& samples) {
    std::vector<float> f(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) f[i] = float(samples[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(f));
}

}  // namespace engine
