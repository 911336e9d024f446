/*
 * Synthesises notes and noise and adds them to two float channels of equal length. Strikes and
 * pads are built as a mono signal, then panned and laid down in runs by AddMono; noise goes in
 * frame by frame through Put, because its two sides differ. Both paths share one rule for frames
 * outside the buffer: wrap when looping, drop otherwise. Drawing sums into what is there, while
 * scaling and fading change only what has been drawn so far, so they belong after it.
 */
#include "tools/audiogen/StereoBuffer.h"

#include <algorithm>
#include <cmath>

namespace AudioGen {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int TableSize = 4096;

// Constant-power pan gains.
void PanGains(double pan, float& l, float& r) {
    // The squares of the two gains sum to 1, so loudness holds as a sound moves: pan 0 gives about
    // 0.707 on each side, pan -1 gives 1 and 0.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * Pi / 4.0;
    l = float(std::cos(angle));
    r = float(std::sin(angle));
}

// One period of the pad's wave, dark (few soft harmonics) and bright (more, falling gently).
struct PadTables {
    // One entry more than the period: the last repeats the first, so Lookup can read the next
    // entry without wrapping.
    std::vector<float> dark, bright;
    PadTables() : dark(TableSize + 1), bright(TableSize + 1) {
        for (int i = 0; i <= TableSize; ++i) {
            const double x = 2.0 * Pi * i / TableSize;
            double d = 0, b = 0;
            for (int h = 1; h <= 4; ++h) d += std::sin(h * x) / (h * h);
            for (int h = 1; h <= 10; ++h) b += std::sin(h * x) / std::pow(h, 1.25);
            dark[size_t(i)] = float(d / 1.5);
            bright[size_t(i)] = float(b / 2.4);
        }
    }
};

// Built on first use; C++ initialises a function's static once even when several threads arrive
// together, and afterwards the tables are only read.
const PadTables& Tables() {
    static const PadTables tables;
    return tables;
}

// Linear interpolation; phase must lie in [0, 1). Phase 0.3 gives x = 1228.8, so the result is
// entry 1228 plus 0.8 of the step to entry 1229.
float Lookup(const std::vector<float>& t, double phase) {
    const double x = phase * TableSize;
    const int i = int(x);
    const float f = float(x - i);
    return t[size_t(i)] + (t[size_t(i) + 1] - t[size_t(i)]) * f;
}

// Flat outside 0..1, so callers can pass times beyond the end of a rise.
double RaisedCosine(double x) { return x <= 0 ? 0.0 : (x >= 1 ? 1.0 : 0.5 - 0.5 * std::cos(Pi * x)); }

// Topology-preserving state-variable band-pass.
struct BandPass {
    double ic1 = 0, ic2 = 0, g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0;
    // Touches only the coefficients and leaves the state in ic1 and ic2, so the centre can move
    // while sound runs through. It must come before the first Run: with the initial zeros the
    // output stays silent.
    void Set(double hz, double q, int rate) {
        // The cap keeps the tangent finite, as it grows without bound towards half the sample
        // rate; at 48 kHz it holds the centre at 21600 Hz.
        g = std::tan(Pi * std::min(hz, 0.45 * rate) / rate);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double Run(double x) {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return v1 * k;  // unity gain at the centre
    }
};

}  // namespace

double Rng::Next() {
    // The state only steps by a constant, and the unsigned overflow is intended; the mixing below
    // shapes the output without feeding back.
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fill a double's precision exactly, so the result cannot round up to 1.
    return double(z >> 11) / double(1ull << 53);
}

StereoBuffer::StereoBuffer(int sampleRate, double seconds, bool looping)
    : _rate(sampleRate),
      _looping(looping),
      _left(size_t(std::max(0.0, seconds) * sampleRate + 0.5), 0.0f),
      _right(_left.size(), 0.0f) {}

void StereoBuffer::Put(long long i, float l, float r) {
    const long long n = (long long)_left.size();
    if (n == 0) return;
    if (i < 0 || i >= n) {
        if (!_looping) return;
        // C++'s remainder keeps the sign: with n = 100, frame -130 gives -30, then 70.
        i %= n;
        if (i < 0) i += n;
    }
    _left[size_t(i)] += l;
    _right[size_t(i)] += r;
}

// Splits the signal where the buffer ends. In a loop of 100 frames, 250 samples from frame 90 land
// as runs of 10, 100, 100 and 40, overlapping themselves.
void StereoBuffer::AddMono(long long first, const float* v, size_t count, float gl, float gr) {
    const long long n = (long long)_left.size();
    if (n == 0) return;
    size_t k = 0;
    while (k < count) {
        long long at = first + (long long)k;
        if (at < 0 || at >= n) {
            if (!_looping) {
                if (at >= n) return;
                k += size_t(-at);  // skip what falls before the start
                continue;
            }
            at %= n;
            if (at < 0) at += n;
        }
        const size_t run = std::min(count - k, size_t(n - at));
        float* l = &_left[size_t(at)];
        float* r = &_right[size_t(at)];
        for (size_t j = 0; j < run; ++j) {
            l[j] += v[k + j] * gl;
            r[j] += v[k + j] * gr;
        }
        k += run;
    }
}

void StereoBuffer::AddStrike(const Strike& note, const std::vector<Partial>& partials) {
    float pl, pr;
    PanGains(note.pan, pl, pr);
    const long long first = (long long)std::llround(note.start * _rate);
    const double fade = 0.05;
    std::vector<float> mono(size_t(note.length * _rate), 0.0f);
    // Each partial is a rotating phasor. They are run four at a time: four independent
    // recurrences in one loop keep the processor busy where one alone would wait on itself.
    std::vector<const Partial*> audible;
    // Partials close to or above half the sample rate would fold back as false, lower tones.
    for (const Partial& p : partials)
        if (note.frequency * p.ratio < 0.45 * _rate && p.level > 0) audible.push_back(&p);
    constexpr size_t Lanes = 4;
    for (size_t from = 0; from < audible.size(); from += Lanes) {
        // Lanes without a partial keep env at 0 and so add nothing, but still hold a unit phasor,
        // so the normalisation below never divides by zero.
        double hz[Lanes] = {}, c[Lanes], s[Lanes], rc[Lanes], rs[Lanes], env[Lanes] = {}, decay[Lanes];
        size_t count = 0;
        for (size_t k = 0; k < Lanes; ++k) {
            c[k] = 1.0, s[k] = 0.0, rc[k] = 1.0, rs[k] = 0.0, decay[k] = 1.0;
            if (from + k >= audible.size()) continue;
            const Partial& p = *audible[from + k];
            hz[k] = note.frequency * p.ratio;
            env[k] = note.level * p.level;
            decay[k] = std::exp(-1.0 / (p.decay * _rate));
            // A partial is drawn until it has fallen 60 dB or the note is cut.
            count = std::max(count, std::min(mono.size(), size_t(p.decay * 6.9 * _rate)));
        }
        for (size_t n = 0; n < count; ++n) {
            // Has to run at n = 0 too, since the rotations start as placeholders that would not
            // turn the phasor.
            if (n % 64 == 0) {  // the rotations are refreshed now and then: vibrato, and no drift
                const double vib = 1.0 + note.vibrato * std::sin(2.0 * Pi * 5.0 * double(n) / _rate);
                for (size_t k = 0; k < Lanes; ++k) {
                    rc[k] = std::cos(2.0 * Pi * hz[k] * vib / _rate);
                    rs[k] = std::sin(2.0 * Pi * hz[k] * vib / _rate);
                    const double norm = 1.0 / std::sqrt(c[k] * c[k] + s[k] * s[k]);
                    c[k] *= norm;
                    s[k] *= norm;
                }
            }
            double v = 0.0;
            for (size_t k = 0; k < Lanes; ++k) {
                v += s[k] * env[k];
                // A complex multiplication; the new cosine waits in nc because the sine's update
                // still needs the old one.
                const double nc = c[k] * rc[k] - s[k] * rs[k];
                s[k] = s[k] * rc[k] + c[k] * rs[k];
                c[k] = nc;
                env[k] *= decay[k];
            }
            mono[n] += float(v);
        }
    }
    // The hammer's soft rise and the cut's short fade, once for all partials.
    const size_t rise = std::min(mono.size(), size_t(note.attack * _rate));
    for (size_t n = 0; n < rise; ++n) mono[n] *= float(RaisedCosine(double(n) / double(rise)));
    const size_t tail = std::min(mono.size(), size_t(fade * _rate));
    // Counts back from the end, so the very last sample is multiplied by 0.
    for (size_t n = 0; n < tail; ++n) mono[mono.size() - 1 - n] *= float(RaisedCosine(double(n) / double(tail)));
    AddMono(first, mono.data(), mono.size(), pl, pr);
}

void StereoBuffer::AddPad(const PadNote& note) {
    const PadTables& tables = Tables();
    const long long first = (long long)std::llround(note.start * _rate);
    const long long count = (long long)(note.length * _rate);
    const double spread = 0.6;
    for (int voice = 0; voice < 2; ++voice) {
        // At 220 Hz and a detune of 0.003 the voices run at 219.34 and 220.66 Hz, and beat about
        // 1.3 times a second.
        const double hz = note.frequency * (voice == 0 ? 1.0 - note.detune : 1.0 + note.detune);
        // The bright table holds ten harmonics, so the tenth decides whether the voice fits below
        // the limit.
        if (hz * 10 >= 0.45 * _rate) continue;
        float pl, pr;
        PanGains(std::clamp(note.pan + (voice == 0 ? -spread : spread), -1.0, 1.0), pl, pr);
        const double inc = hz / _rate;
        double phase = voice * 0.37;
        const double breath = 2.0 * Pi / (6.0 + 3.0 * voice);  // brightness swells every 6-9 s
        std::vector<float> mono(size_t(std::max<long long>(count, 0)));
        float env = 0.0f, b = 0.0f;
        for (size_t n = 0; n < mono.size(); ++n) {
            if (n % 16 == 0) {  // envelopes this slow need no per-sample update
                const double t = double(n) / _rate;
                // Rise and release are multiplied, so they may overlap; the level reaches 0 at
                // note.length.
                env =
                    float(note.level * RaisedCosine(t / note.attack) * RaisedCosine((note.length - t) / note.release));
                // Stays between 0.05 and 0.65, so both tables are heard throughout.
                b = float(0.35 + 0.3 * std::sin(breath * t + voice));
            }
            mono[n] = (Lookup(tables.dark, phase) * (1.0f - b) + Lookup(tables.bright, phase) * b) * env;
            phase += inc;
            // One subtraction is enough: the harmonic check above keeps inc below 0.045.
            if (phase >= 1.0) phase -= 1.0;
        }
        AddMono(first, mono.data(), mono.size(), pl, pr);
    }
}

void StereoBuffer::AddNoiseSweep(double start, double length, double fromHz, double toHz, double q, double level,
                                 Rng& rng) {
    const long long first = (long long)std::llround(start * _rate);
    const long long count = (long long)(length * _rate);
    BandPass bl, br;
    double env = 0.0;
    for (long long n = 0; n < count; ++n) {
        const double x = double(n) / double(count);
        if (n % 32 == 0) {
            // Moves by equal ratios, not equal steps: from 350 to 2200 Hz the midpoint is about
            // 877 Hz. Both ends must be above zero.
            const double hz = fromHz * std::pow(toHz / fromHz, x);
            bl.Set(hz, q, _rate);
            br.Set(hz * 1.03, q, _rate);
            env = level * std::pow(std::sin(Pi * x), 2.0);
        }
        // Random numbers are drawn even for frames that Put drops, so where rng stands afterwards
        // depends on the sweep's frame count, not on its position.
        Put(first + n, float(bl.Run(rng.Signed()) * env), float(br.Run(rng.Signed()) * env));
    }
}

void StereoBuffer::Mix(const StereoBuffer& other, double gain) {
    // Frames beyond the shorter buffer are left alone; nothing wraps here, even when looping.
    const size_t n = std::min(_left.size(), other._left.size());
    for (size_t i = 0; i < n; ++i) {
        _left[i] += float(other._left[i] * gain);
        _right[i] += float(other._right[i] * gain);
    }
}

void StereoBuffer::Scale(double gain) {
    for (float& v : _left) v = float(v * gain);
    for (float& v : _right) v = float(v * gain);
}

// Anything added to the tail afterwards escapes the fade, so it comes after the reverb. A fade
// longer than the buffer shrinks to cover all of it.
void StereoBuffer::FadeOut(double seconds) {
    const size_t n = std::min(_left.size(), size_t(seconds * _rate));
    for (size_t i = 0; i < n; ++i) {
        const float g = float(RaisedCosine(double(i) / double(n)));
        _left[_left.size() - 1 - i] *= g;
        _right[_right.size() - 1 - i] *= g;
    }
}

std::vector<float> StereoBuffer::Interleaved() const {
    std::vector<float> out(2 * _left.size());
    for (size_t i = 0; i < _left.size(); ++i) {
        out[2 * i] = _left[i];
        out[2 * i + 1] = _right[i];
    }
    return out;
}

}  // namespace AudioGen
