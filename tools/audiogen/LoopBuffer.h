#pragma once
// A mono sample buffer that sounds are drawn into. In a looping buffer (music) everything wraps
// around the end: a note that rings past the last sample continues from the first, and the echo
// and filters run as if the buffer repeated for ever. So the end always joins the start, which is
// what makes the tracks loop without a seam. A one-shot buffer (effects) simply cuts at its end.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace AudioGen {

/// How a tone sounds: its partials and how they fade relative to each other.
enum class Timbre { Sine, Soft, Triangle, Bell, MusicBox };

/// One note: when, how long, how high and how it swells in and out.
struct Tone {
    double start = 0.0;   // seconds
    double length = 1.0;  // seconds, release included
    double frequency = 440.0;
    double amplitude = 0.1;
    double attack = 0.01;  // seconds of raised-cosine rise
    double release = 0.1;  // seconds of raised-cosine fall at the end of length
    double decay = 0.0;    // time constant of an exponential fade from the start; 0 = none
    double glideTo = 0.0;  // frequency at the end of the note; 0 = no glide
    Timbre timbre = Timbre::Sine;
};

/// Deterministic random numbers (splitmix64): the same seed gives the same music everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}
    /// A number in [0, 1).
    double Next();
    /// An integer in [0, n).
    int Below(int n) { return int(Next() * n); }

private:
    std::uint64_t _state;
};

class LoopBuffer {
public:
    /// A silent buffer of `seconds` (rounded to whole samples); `looping` makes it wrap.
    LoopBuffer(int sampleRate, double seconds, bool looping);

    [[nodiscard]] int SampleRate() const { return _sampleRate; }
    [[nodiscard]] size_t Size() const { return _samples.size(); }
    [[nodiscard]] double Seconds() const { return double(_samples.size()) / _sampleRate; }
    [[nodiscard]] const std::vector<float>& Samples() const { return _samples; }

    /// Draws a tone in (wrapping in a looping buffer, cut off in a one-shot one).
    void AddTone(const Tone& tone);
    /// Adds low-passed noise shaped by a raised-cosine swell from start over length seconds.
    void AddNoiseSwell(double start, double length, double amplitude, double smoothing, Rng& rng);
    /// Adds low-passed noise whose level rises and falls `waves` times over the whole buffer.
    void AddWaves(int waves, double amplitude, double smoothing, Rng& rng);
    /// Feedback echo: delay in seconds, feedback 0..1, wet level added to the dry sound.
    void Echo(double delay, double feedback, double wet);
    /// One-pole low-pass; coefficient 0..1 (smaller is darker).
    void LowPass(double coefficient);
    /// Adds another buffer of the same size, scaled by gain.
    void Mix(const LoopBuffer& other, double gain);
    /// Fades the last `seconds` out to silence (for one-shots whose echo would be cut off).
    void FadeOut(double seconds);
    /// Scales the whole buffer so its largest sample is peak.
    void Normalize(double peak);

private:
    [[nodiscard]] long long Index(double seconds) const { return (long long)(seconds * _sampleRate + 0.5); }
    // Adds value at sample i, wrapping or dropping it when outside.
    void Put(long long i, float value);

    int _sampleRate;
    bool _looping;
    std::vector<float> _samples;
};

}  // namespace AudioGen
