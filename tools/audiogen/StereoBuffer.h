#pragma once
// A stereo sample buffer that instruments are drawn into. In a looping buffer (music) everything
// wraps around the end: a note that rings past the last sample continues from the first, so the
// end always joins the start and the track loops without a seam. A one-shot buffer (effects)
// simply cuts at its end.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace AudioGen {

/// Deterministic random numbers (splitmix64): the same seed gives the same sound everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}
    /// A number in [0, 1).
    double Next();
    /// A number in [-1, 1).
    double Signed() { return 2.0 * Next() - 1.0; }
    /// An integer in [0, n).
    int Below(int n) { return int(Next() * n); }

private:
    std::uint64_t _state;
};

/// One sine component of a struck or plucked note: frequency ratio to the note, level, and the
/// time constant of its exponential decay (seconds).
struct Partial {
    double ratio = 1.0;
    double level = 1.0;
    double decay = 1.0;
};

/// A struck note: partials that start together and decay each at its own pace.
struct Strike {
    double start = 0.0;  // seconds
    double frequency = 440.0;
    double level = 0.1;
    double attack = 0.004;  // seconds of raised-cosine rise (softens the hammer)
    double length = 4.0;    // seconds until a short fade cuts what still rings
    double pan = 0.0;       // -1 left .. 1 right
    double vibrato = 0.0;   // depth as a frequency ratio (0.002 is a gentle shimmer)
};

/// A held note of a pad: a wavetable voice with slow swell and release.
struct PadNote {
    double start = 0.0;
    double length = 8.0;  // seconds, release included
    double frequency = 220.0;
    double level = 0.05;
    double attack = 1.5;
    double release = 2.0;
    double pan = 0.0;
    double detune = 0.003;  // the two voices sit this ratio apart, one on each side
};

class StereoBuffer {
public:
    /// A silent buffer of `seconds` (rounded to whole samples); `looping` makes it wrap.
    StereoBuffer(int sampleRate, double seconds, bool looping);

    [[nodiscard]] int SampleRate() const { return _rate; }
    [[nodiscard]] size_t Frames() const { return _left.size(); }
    [[nodiscard]] double Seconds() const { return double(_left.size()) / _rate; }
    [[nodiscard]] bool Looping() const { return _looping; }
    std::vector<float>& Left() { return _left; }
    std::vector<float>& Right() { return _right; }
    [[nodiscard]] const std::vector<float>& Left() const { return _left; }
    [[nodiscard]] const std::vector<float>& Right() const { return _right; }

    /// Draws a struck note with the given partials (partials above 0.45 of the rate are left out).
    void AddStrike(const Strike& note, const std::vector<Partial>& partials);
    /// Draws a pad note: two detuned voices of a soft harmonic wave whose brightness breathes.
    void AddPad(const PadNote& note);
    /// Adds noise through a band-pass whose centre moves from fromHz to toHz, shaped by a
    /// raised-cosine swell over length seconds; each side gets its own noise.
    void AddNoiseSweep(double start, double length, double fromHz, double toHz, double q, double level, Rng& rng);
    /// Adds another buffer of the same size, scaled by gain.
    void Mix(const StereoBuffer& other, double gain);
    /// Scales both sides.
    void Scale(double gain);
    /// Fades the last `seconds` out to silence.
    void FadeOut(double seconds);
    /// Interleaved samples (left, right, ...).
    [[nodiscard]] std::vector<float> Interleaved() const;

private:
    // Adds l/r at frame i, wrapping or dropping it when outside.
    void Put(long long i, float l, float r);
    // Adds count mono samples from frame first, panned by the two gains, wrapping or cutting.
    void AddMono(long long first, const float* v, size_t count, float gainLeft, float gainRight);

    int _rate;
    bool _looping;
    std::vector<float> _left, _right;
};

}  // namespace AudioGen
