#include "tools/audiogen/LoopBuffer.h"

#include <algorithm>
#include <cmath>

namespace AudioGen {

namespace {

constexpr double TwoPi = 6.283185307179586;

// A timbre is up to three partials: frequency ratio, level, and how fast it fades (per second)
// relative to the note, so bells start bright and mellow as they ring.
struct Partial {
    double ratio, level, fade;
};
struct Partials {
    Partial p[3];
    int count;
};

Partials PartialsOf(Timbre timbre) {
    switch (timbre) {
        case Timbre::Sine:
            return {{{1, 1, 0}}, 1};
        case Timbre::Soft:
            return {{{1, 1, 0}, {2, 0.18, 0}, {3, 0.06, 0}}, 3};
        case Timbre::Triangle:
            return {{{1, 1, 0}, {3, -1.0 / 9, 0}, {5, 1.0 / 25, 0}}, 3};
        case Timbre::Bell:
            return {{{1, 1, 0}, {2.76, 0.35, 3}, {5.4, 0.15, 6}}, 3};
        case Timbre::MusicBox:
            return {{{1, 1, 0}, {4, 0.25, 5}, {6.1, 0.1, 9}}, 3};
    }
    return {{{1, 1, 0}}, 1};
}

double RaisedCosine(double x) {
    if (x >= 1.0) return 1.0;  // most of a note: skip the cosine
    return 0.5 - 0.5 * std::cos(3.141592653589793 * std::max(x, 0.0));
}

}  // namespace

double Rng::Next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) / 9007199254740992.0;
}

LoopBuffer::LoopBuffer(int sampleRate, double seconds, bool looping)
    : _sampleRate(sampleRate), _looping(looping), _samples(size_t(std::max(1.0, seconds * sampleRate + 0.5))) {}

void LoopBuffer::Put(long long i, float value) {
    const long long n = (long long)_samples.size();
    if (_looping) {
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    _samples[size_t(i)] += value;
}

void LoopBuffer::AddTone(const Tone& tone) {
    const long long first = Index(tone.start);
    const long long count = Index(tone.length);
    const double dt = 1.0 / _sampleRate;
    const double nyquist = 0.45 * _sampleRate;
    // Each partial turns as a unit phasor (a rotation per sample, no sine per sample); a glide
    // changes the rotation, which is cheap enough for the short notes that glide.
    Partials partials = PartialsOf(tone.timbre);
    double re[3], im[3], level[3], fadeStep[3];
    for (int p = 0; p < partials.count; ++p) {
        re[p] = 1.0;
        im[p] = 0.0;
        const double topFrequency = std::max(tone.frequency, tone.glideTo) * partials.p[p].ratio;
        level[p] = topFrequency < nyquist ? partials.p[p].level : 0.0;  // no aliased partials
        fadeStep[p] = std::exp(-partials.p[p].fade * dt);
    }
    double fade = 1.0;
    const double noteFade = tone.decay > 0.0 ? std::exp(-dt / tone.decay) : 1.0;
    double rotRe[3], rotIm[3];
    auto setRotation = [&](double frequency) {
        for (int p = 0; p < partials.count; ++p) {
            rotRe[p] = std::cos(TwoPi * frequency * partials.p[p].ratio * dt);
            rotIm[p] = std::sin(TwoPi * frequency * partials.p[p].ratio * dt);
        }
    };
    setRotation(tone.frequency);
    for (long long k = 0; k < count; ++k) {
        const double t = k * dt;
        const double env = fade * RaisedCosine(t / std::max(tone.attack, dt)) *
                           RaisedCosine((tone.length - t) / std::max(tone.release, dt));
        double wave = 0.0;
        for (int p = 0; p < partials.count; ++p) {
            wave += level[p] * im[p];
            level[p] *= fadeStep[p];
            const double r = re[p] * rotRe[p] - im[p] * rotIm[p];
            im[p] = re[p] * rotIm[p] + im[p] * rotRe[p];
            re[p] = r;
        }
        Put(first + k, float(tone.amplitude * env * wave));
        fade *= noteFade;
        if (tone.glideTo > 0.0) setRotation(tone.frequency + (tone.glideTo - tone.frequency) * (t / tone.length));
        if ((k & 1023) == 1023)  // rounding slowly changes the phasors' length: put them back on the circle
            for (int p = 0; p < partials.count; ++p) {
                const double m = 1.0 / std::sqrt(re[p] * re[p] + im[p] * im[p]);
                re[p] *= m;
                im[p] *= m;
            }
    }
}

void LoopBuffer::AddNoiseSwell(double start, double length, double amplitude, double smoothing, Rng& rng) {
    const long long first = Index(start);
    const long long count = Index(length);
    double y = 0.0;
    for (long long k = 0; k < count; ++k) {
        y += smoothing * ((rng.Next() * 2.0 - 1.0) - y);
        const double x = double(k) / double(count);
        const double env = std::sin(3.141592653589793 * x);
        Put(first + k, float(amplitude * env * env * y / std::sqrt(smoothing)));
    }
}

void LoopBuffer::AddWaves(int waves, double amplitude, double smoothing, Rng& rng) {
    LoopBuffer noise(_sampleRate, Seconds(), _looping);
    for (float& s : noise._samples) s = float(rng.Next() * 2.0 - 1.0);
    noise.LowPass(smoothing);
    noise.LowPass(smoothing);
    const double n = double(_samples.size());
    const double norm = amplitude / std::sqrt(smoothing);
    for (size_t i = 0; i < _samples.size(); ++i) {
        const double swell = 0.5 - 0.5 * std::cos(TwoPi * waves * double(i) / n);  // whole periods: loops
        _samples[i] += float(norm * (0.25 + 0.75 * swell) * noise._samples[i]);
    }
}

void LoopBuffer::Echo(double delay, double feedback, double wet) {
    const size_t n = _samples.size();
    const size_t d = size_t(std::max<long long>(1, Index(delay)));
    if (d >= n) return;
    std::vector<double> y(_samples.begin(), _samples.end());
    // In a loop the echo of the end rings on into the start: a second pass reads the first pass's
    // tail there, by which time it has settled to what an endlessly repeated loop would give.
    const int passes = _looping ? 2 : 1;
    for (int p = 0; p < passes; ++p)
        for (size_t i = 0; i < n; ++i) {
            double back = i >= d ? y[i - d] : (_looping && p > 0 ? y[i + n - d] : 0.0);
            y[i] = _samples[i] + feedback * back;
        }
    for (size_t i = 0; i < n; ++i) _samples[i] = float(_samples[i] + wet * (y[i] - _samples[i]));
}

void LoopBuffer::LowPass(double coefficient) {
    double state = 0.0;
    const int passes = _looping ? 2 : 1;  // the second pass starts from the state the end left
    std::vector<float> in = _samples;
    for (int p = 0; p < passes; ++p)
        for (size_t i = 0; i < _samples.size(); ++i) {
            state += coefficient * (in[i] - state);
            _samples[i] = float(state);
        }
}

void LoopBuffer::Mix(const LoopBuffer& other, double gain) {
    const size_t n = std::min(_samples.size(), other._samples.size());
    for (size_t i = 0; i < n; ++i) _samples[i] += float(gain * other._samples[i]);
}

void LoopBuffer::FadeOut(double seconds) {
    const size_t n = _samples.size();
    const size_t count = std::min(n, size_t(std::max<long long>(1, Index(seconds))));
    for (size_t k = 0; k < count; ++k) _samples[n - 1 - k] *= float(RaisedCosine(double(k) / double(count)));
}

void LoopBuffer::Normalize(double peak) {
    float largest = 0.0f;
    for (float s : _samples) largest = std::max(largest, std::fabs(s));
    if (largest <= 0.0f) return;
    const float scale = float(peak / largest);
    for (float& s : _samples) s *= scale;
}

}  // namespace AudioGen
