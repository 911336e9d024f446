#include "engine/audio/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const float Threshold = std::pow(10.0f, AudioLimiter::ThresholdDecibels / 20.0f);
const float Ceiling = std::pow(10.0f, AudioLimiter::CeilingDecibels / 20.0f);

// The output level for an envelope above the threshold: rises with slope 1 at the threshold and
// approaches the ceiling without reaching it.
float Knee(float envelope) {
    const float room = Ceiling - Threshold;
    return Threshold + room * std::tanh((envelope - Threshold) / room);
}

}  // namespace

AudioLimiter::AudioLimiter(int sampleRate) { SetSampleRate(sampleRate); }

void AudioLimiter::SetSampleRate(int sampleRate) {
    _release = float(std::exp(-1.0 / (ReleaseSeconds * double(std::max(sampleRate, 1)))));
}

void AudioLimiter::Process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        _envelope = std::max(peak, _envelope * _release);
        if (_envelope <= Threshold) {
            _gain = 1.0f;
            continue;
        }
        _gain = Knee(_envelope) / _envelope;
        // The knee meets the ceiling only far above it, where float rounding could land on it.
        l = std::clamp(l * _gain, -Ceiling, Ceiling);
        r = std::clamp(r * _gain, -Ceiling, Ceiling);
    }
}

}  // namespace engine
