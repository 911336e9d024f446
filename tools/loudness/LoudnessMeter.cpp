#include "tools/loudness/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace Loudness {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double NegInf = -std::numeric_limits<double>::infinity();

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x) {  // transposed direct form II
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages, designed for any rate from their analogue prototypes (at 48 kHz
// they give the published coefficients).
Biquad HighShelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(Pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(Pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double ToLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : NegInf; }

// 4x oversampling interpolator: a Hann-windowed sinc of 4 * Taps taps cut at the input's Nyquist
// frequency. Phase 0 is the input sample itself, so only phases 1..3 are computed.
constexpr int Oversample = 4;
constexpr int Taps = 16;  // per phase

struct Interpolator {
    float h[Oversample][Taps];
    Interpolator() {
        const int n = Oversample * Taps;
        for (int p = 0; p < Oversample; ++p)
            for (int t = 0; t < Taps; ++t) {
                // Tap t of phase p sits at (t - Taps/2) input samples plus p/Oversample before the output.
                const double x = double(t - Taps / 2 + 1) - double(p) / Oversample;
                const double idx = x * Oversample + n / 2.0;
                const double window = 0.5 - 0.5 * std::cos(2.0 * Pi * idx / n);
                const double sinc = x == 0.0 ? 1.0 : std::sin(Pi * x) / (Pi * x);
                h[p][t] = float(sinc * window);
            }
    }
};

}  // namespace

double IntegratedLoudness(const float* s, size_t frames, int channels, int rate) {
    if (frames == 0 || channels < 1 || rate <= 0) return NegInf;
    // K-weighted energy per 100 ms segment, summed over the channels (weights 1 for left/right).
    const size_t segment = size_t(rate) / 10;
    const size_t segments = std::max<size_t>(4, (frames + segment - 1) / segment);
    std::vector<double> energy(segments, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad shelf = HighShelf(rate), pass = HighPass(rate);
        for (size_t i = 0; i < frames; ++i) {
            const double y = pass.Run(shelf.Run(double(s[i * channels + c])));
            energy[i / segment] += y * y;
        }
    }
    // Blocks of four segments; a trailing partial segment only counts inside a full block's time.
    const size_t blocks = std::max<size_t>(1, frames >= 4 * segment ? frames / segment - 3 : 1);
    std::vector<double> z(blocks);
    for (size_t j = 0; j < blocks; ++j)
        z[j] = (energy[j] + energy[j + 1] + energy[j + 2] + energy[j + 3]) / double(4 * segment);
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double v : z)
            if (ToLufs(v) > gate) sum += v, ++n;
        return n ? sum / double(n) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return NegInf;
    return ToLufs(gatedMean(ToLufs(absolute) - 10.0));
}

double TruePeak(const float* s, size_t frames, int channels) {
    static const Interpolator interp;
    static const float gainBound = [] {  // no interpolated point exceeds this times its window's peak
        float most = 0;
        for (const auto& phase : interp.h) {
            float sum = 0;
            for (float v : phase) sum += std::fabs(v);
            most = std::max(most, sum);
        }
        return most;
    }();
    float peak = float(std::pow(10.0, SamplePeak(s, frames, channels) / 20.0));
    for (int c = 0; c < channels; ++c) {
        // The channel padded with Taps zeros each side, so every interpolation window is in range,
        // and the peak of each run of Taps padded samples: a window whose bound cannot beat the
        // peak found so far is skipped, which leaves the result exact and skips most quiet passages.
        std::vector<float> x(frames + 3 * Taps, 0.0f);
        for (size_t i = 0; i < frames; ++i) x[i + Taps] = s[i * channels + c];
        std::vector<float> runPeak(x.size() / Taps + 1, 0.0f);
        for (size_t i = 0; i < x.size(); ++i) runPeak[i / Taps] = std::max(runPeak[i / Taps], std::fabs(x[i]));
        for (size_t i = 0; i <= frames; ++i) {
            const size_t from = i + Taps / 2;  // window for the points between input i-1 and i
            const float bound = std::max(runPeak[from / Taps], runPeak[(from + Taps - 1) / Taps]) * gainBound;
            if (bound <= peak) continue;
            const float* w = &x[from];
            for (int p = 1; p < Oversample; ++p) {
                float acc = 0.0f;
                for (int t = 0; t < Taps; ++t) acc += interp.h[p][t] * w[t];
                peak = std::max(peak, std::fabs(acc));
            }
        }
    }
    return peak > 0 ? 20.0 * std::log10(double(peak)) : NegInf;
}

double SamplePeak(const float* s, size_t frames, int channels) {
    float peak = 0.0f;
    for (size_t i = 0; i < frames * size_t(channels); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak > 0 ? 20.0 * std::log10(double(peak)) : NegInf;
}

SpectrumShares EnergyShares(const float* s, size_t frames, int channels, int rate, double lowHz, double highHz) {
    constexpr size_t N = 4096;
    std::vector<std::complex<double>> buf(N);
    std::vector<double> power(N / 2 + 1, 0.0);
    for (size_t start = 0; start + N <= frames; start += N) {
        for (size_t i = 0; i < N; ++i) {
            double v = 0;
            for (int c = 0; c < channels; ++c) v += s[(start + i) * channels + c];
            buf[i] = v / channels * (0.5 - 0.5 * std::cos(2.0 * Pi * double(i) / N));
        }
        // Iterative radix-2 FFT.
        for (size_t i = 1, j = 0; i < N; ++i) {
            size_t bit = N >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(buf[i], buf[j]);
        }
        for (size_t len = 2; len <= N; len <<= 1) {
            const std::complex<double> wl = std::polar(1.0, -2.0 * Pi / double(len));
            for (size_t i = 0; i < N; i += len) {
                std::complex<double> w = 1.0;
                for (size_t k = 0; k < len / 2; ++k, w *= wl) {
                    const auto u = buf[i + k], v = buf[i + k + len / 2] * w;
                    buf[i + k] = u + v;
                    buf[i + k + len / 2] = u - v;
                }
            }
        }
        for (size_t k = 0; k <= N / 2; ++k) power[k] += std::norm(buf[k]);
    }
    double total = 0, below = 0, above = 0;
    for (size_t k = 1; k <= N / 2; ++k) {  // DC left out: it is no sound
        const double f = double(k) * rate / double(N);
        total += power[k];
        if (f < lowHz) below += power[k];
        if (f > highHz) above += power[k];
    }
    if (total <= 0) return {};
    return {below / total, above / total};
}

double GainToTarget(double measured, double target) { return std::isfinite(measured) ? target - measured : 0.0; }

}  // namespace Loudness
