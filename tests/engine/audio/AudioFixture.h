#pragma once
// Clips with known samples and an offline render helper, so a test can say exactly what the
// mixer must output. The clips stay at half scale, under the output limiter's threshold, where
// the mix passes through unchanged; tests of the limiter go above it on purpose.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace AudioTest {

/// A mono clip of `frames` samples all equal to value.
inline std::shared_ptr<engine::AudioClip> Constant(size_t frames, float value = 0.5f, int rate = 48000) {
    return std::make_shared<engine::AudioClip>("constant", rate, 1, std::vector<float>(frames, value));
}

/// A mono clip whose sample i is (i + 1) / (2 frames): every frame is distinct, so a skipped or
/// repeated frame shows.
inline std::shared_ptr<engine::AudioClip> Ramp(size_t frames, int rate = 48000) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = float(i + 1) / float(2 * frames);
    return std::make_shared<engine::AudioClip>("ramp", rate, 1, std::move(s));
}

/// A mono sine of `cycles` whole periods over `frames`, of the given peak.
inline std::shared_ptr<engine::AudioClip> Sine(size_t frames, int cycles, int rate = 48000, float peak = 0.5f) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i)
        s[i] = peak * float(std::sin(6.283185307179586 * cycles * double(i) / double(frames)));
    return std::make_shared<engine::AudioClip>("sine", rate, 1, std::move(s));
}

/// Renders frames of the mix; interleaved stereo.
inline std::vector<float> Render(engine::AudioMixer& mixer, int frames) {
    std::vector<float> out(2 * size_t(frames), 123.0f);  // garbage the mixer must overwrite
    mixer.Render(out.data(), frames);
    return out;
}

/// Largest absolute sample.
inline float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace AudioTest
