// The loudness meter on signals whose loudness follows from the definition.
//
// K-weighting leaves about +0.69 dB at 1 kHz, which the -0.691 offset cancels, so a sine near
// 1 kHz of peak A in one channel reads 10 log10(A^2 / 2) LUFS: a full-scale one -3.01, one at
// -18 dBFS peak -21.01, one at -20 dBFS -23.01. The same sine in both channels adds their powers:
// +3.01 LU. Well above a few kHz the head's shelf gives its full +4 dB, 3.3 dB more than at 1 kHz:
// -0.691 + 10 log10(0.01 / 2) + 4.0 = -19.7 for a 10 kHz sine at -20 dBFS.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/loudness/LoudnessMeter.h"

namespace {

// Interleaved sine of peak (dBFS) at hz, in `channels` channels alike.
std::vector<float> Tone(double hz, double peakDb, double seconds, int channels = 1, int rate = 48000,
                        double phase = 0.0) {
    const double a = std::pow(10.0, peakDb / 20.0);
    std::vector<float> s(size_t(seconds * rate) * size_t(channels));
    for (size_t i = 0; i < s.size() / size_t(channels); ++i)
        for (int c = 0; c < channels; ++c)
            s[i * size_t(channels) + size_t(c)] =
                float(a * std::sin(2 * std::numbers::pi * hz * double(i) / rate + phase));
    return s;
}

std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

double Lufs(const std::vector<float>& s, int channels = 1, int rate = 48000) {
    return Loudness::IntegratedLoudness(s.data(), s.size() / size_t(channels), channels, rate);
}

}  // namespace

TEST(LoudnessMeter, SteadyTonesReadTheirDefinedLoudness) {
    struct Case {
        const char* what;
        std::vector<float> signal;
        int channels, rate;
        double expected, tolerance;
    };
    const Case cases[] = {
        {"997 Hz at -18 dBFS, mono", Tone(997, -18, 10), 1, 48000, -21.01, 0.05},
        {"1 kHz at -20 dBFS, mono", Tone(1000, -20, 10), 1, 48000, -23.01, 0.05},
        {"1 kHz at -20 dBFS, both channels", Tone(1000, -20, 10, 2), 2, 48000, -20.0, 0.05},
        {"1 kHz at -20 dBFS, mono at 44.1 kHz", Tone(1000, -20, 10, 1, 44100), 1, 44100, -23.01, 0.05},
        {"1 kHz at 0 dBFS, mono", Tone(1000, 0, 10), 1, 48000, -3.01, 0.05},
        {"10 kHz at -20 dBFS: the shelf's +4 dB", Tone(10000, -20, 10), 1, 48000, -19.7, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Lufs(c.signal, c.channels, c.rate), c.expected, c.tolerance);
    }
    EXPECT_LT(Lufs(Tone(20, -20, 10)), -30.0) << "the high-pass all but removes 20 Hz";
}

TEST(LoudnessMeter, GatingLeavesOutSilenceAndPassagesTenLuUnderTheRest) {
    const auto loud = Tone(1000, -20, 10), silence = std::vector<float>(480000, 0.0f);
    struct Case {
        const char* what;
        std::vector<float> signal;
        double expected;
    };
    const Case cases[] = {
        {"silence after the tone: under the absolute gate", Join(loud, silence), -23.01},
        {"a passage 20 dB down: under the relative gate", Join(loud, Tone(1000, -40, 10)), -23.01},
        // 6 dB down stays in: the mean of the two powers, 10 log10((1 + 1/4) / 2) = -2.04 LU.
        {"a passage 6 dB down: counted", Join(loud, Tone(1000, -26, 10)), -25.05},
        // Shorter than one 400 ms block: measured as one block padded with silence, half of it sound.
        {"a 0.2 s tone", Tone(1000, -20, 0.2), -26.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Lufs(c.signal), c.expected, 0.1);
    }
    EXPECT_EQ(Lufs(silence), -INFINITY);
    EXPECT_EQ(Loudness::GainToTarget(-INFINITY, -16.0), 0.0) << "silence is not boosted";
    EXPECT_DOUBLE_EQ(Loudness::GainToTarget(-20.0, -16.0), 4.0);
}

TEST(LoudnessMeter, TruePeakFindsThePeaksBetweenSamples) {
    // A quarter-rate sine 45 degrees off the sample grid: every sample is at 0.707 of the peak.
    const auto between = Tone(12000, 0, 1, 1, 48000, std::numbers::pi / 4);
    EXPECT_NEAR(Loudness::SamplePeak(between.data(), between.size(), 1), -3.01, 0.01);
    EXPECT_NEAR(Loudness::TruePeak(between.data(), between.size(), 1), 0.0, 0.15);
    // A low tone has its peaks on the samples already; stereo takes the louder side.
    auto low = Tone(440, -6, 1, 2);
    for (size_t i = 1; i < low.size(); i += 2) low[i] *= 0.5f;
    EXPECT_NEAR(Loudness::TruePeak(low.data(), low.size() / 2, 2), -6.0, 0.02);
    const std::vector<float> silence(1000, 0.0f);
    EXPECT_EQ(Loudness::TruePeak(silence.data(), silence.size(), 1), -INFINITY);
}

TEST(LoudnessMeter, EnergySharesSplitTheSpectrumAtTheGivenFrequencies) {
    struct Case {
        const char* what;
        std::vector<float> signal;
        double below, above;
    };
    auto mixed = Tone(100, -12, 5);
    const auto k1 = Tone(1000, -12, 5);
    for (size_t i = 0; i < mixed.size(); ++i) mixed[i] += k1[i];
    const Case cases[] = {
        {"100 Hz", Tone(100, -12, 5), 1.0, 0.0},
        {"1 kHz", k1, 0.0, 0.0},
        {"8 kHz", Tone(8000, -12, 5), 0.0, 1.0},
        {"100 Hz and 1 kHz alike", mixed, 0.5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shares = Loudness::EnergyShares(c.signal.data(), c.signal.size(), 1, 48000, 200, 4000);
        EXPECT_NEAR(shares.below, c.below, 0.01);
        EXPECT_NEAR(shares.above, c.above, 0.01);
    }
}
