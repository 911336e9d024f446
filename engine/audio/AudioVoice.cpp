#include "engine/audio/AudioVoice.h"

#include <cmath>

namespace engine {

bool AudioVoice::MixInto(float* out, int frames, double step, float gain) {
    if (_stopped.load(std::memory_order_relaxed)) return false;
    const AudioClip& clip = *_clip;
    const size_t length = clip.Frames();
    const bool stereo = clip.Channels() == 2;
    const float* s = clip.Samples().data();
    double pos = _position.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        if (pos >= double(length)) {
            if (!_loop.load(std::memory_order_relaxed)) {
                _position.store(double(length), std::memory_order_relaxed);
                _finished.store(true, std::memory_order_release);
                return false;
            }
            pos = std::fmod(pos, double(length));  // wraps without a gap: the loop is seamless
        }
        const size_t a = size_t(pos);
        const float frac = float(pos - double(a));
        // The frame after the last one is the first when looping, so interpolation joins the ends.
        const size_t b = a + 1 < length ? a + 1 : (_loop.load(std::memory_order_relaxed) ? 0 : a);
        float left, right;
        if (stereo) {
            left = s[2 * a] + (s[2 * b] - s[2 * a]) * frac;
            right = s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * frac;
        } else {
            left = right = s[a] + (s[b] - s[a]) * frac;
        }
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
        pos += step;
    }
    _position.store(pos, std::memory_order_relaxed);
    if (pos >= double(length) && !_loop.load(std::memory_order_relaxed)) {
        _finished.store(true, std::memory_order_release);  // the last frame was just played
        return false;
    }
    return true;
}

}  // namespace engine
