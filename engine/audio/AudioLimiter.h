#pragma once
// The last stage of the mix: a stereo-linked soft-knee peak limiter with no look-ahead.
//
// Below the threshold (-3 dBFS) it is exactly transparent. Above it, a peak envelope (instant
// attack, smooth release) is bent along a soft knee towards the ceiling (-1 dBFS), and the gain
// that maps the envelope onto the knee is applied to both channels alike. Because the envelope is
// never below the current sample, no output sample exceeds the ceiling (a final clamp settles
// float rounding right at it).
namespace engine {

class AudioLimiter {
public:
    static constexpr float ThresholdDecibels = -3.0f;
    static constexpr float CeilingDecibels = -1.0f;
    static constexpr double ReleaseSeconds = 0.2;

    explicit AudioLimiter(int sampleRate);

    /// Sets the rate the release time is measured at.
    void SetSampleRate(int sampleRate);
    /// Limits `frames` frames of interleaved stereo in place.
    void Process(float* stereo, int frames);
    /// The gain applied to the last frame (1 while nothing is limited).
    [[nodiscard]] float Gain() const { return _gain; }

private:
    float _release = 0.0f;   // per-frame envelope decay factor
    float _envelope = 0.0f;  // peak envelope of the input, linear
    float _gain = 1.0f;
};

}  // namespace engine
