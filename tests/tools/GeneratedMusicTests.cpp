// The four music tracks tell apart by ear: measured on the opening of each through a plain mixer,
// every pair differs clearly in at least two of brightness (spectral centroid), register (the
// share of the low end) and key (the weight of each pitch class), and none carries a hiss layer
// above 8 kHz.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/OggVorbisFile.h"

namespace {

constexpr int Fft = 4096;

const char* const MusicTracks[] = {"Underwater_Audio", "Moonlit_Reef", "Deep_Current", "Coral_Lullaby"};

void Transform(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> x = 1.0;
            for (size_t k = 0; k < len / 2; ++k, x *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * x;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

struct Features {
    double centroidHz = 0;            // where the energy sits, brightness
    double lowShare = 0;              // share of energy under 250 Hz, register
    double hissShare = 0;             // share of energy above 8 kHz
    std::array<double, 12> chroma{};  // energy per pitch class, 80 Hz..2.5 kHz, summing to 1
};

Features Measure(const std::string& name, double seconds) {
    Features f;
    std::string error;
    auto track =
        engine::OggVorbisFile::Read(std::string(ONDELLE_GENERATED_ASSET_DIR) + "/audio/" + name + ".ogg", error);
    EXPECT_TRUE(track) << error;
    if (!track) return f;
    const int rate = track->SampleRate();
    engine::AudioMixer mixer(rate);
    mixer.Play(track, nullptr, 0.5f, false);  // under the limiter: the track as it is
    const size_t frames = size_t(seconds * rate);
    std::vector<float> stereo(2 * frames);
    mixer.Render(stereo.data(), int(frames));
    std::vector<double> mono(frames);
    for (size_t i = 0; i < frames; ++i) mono[i] = 0.5 * (double(stereo[2 * i]) + stereo[2 * i + 1]);

    std::vector<double> window(Fft);
    for (int i = 0; i < Fft; ++i) window[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / Fft);
    const size_t hop = 1024;
    double total = 0, weighted = 0, low = 0, hiss = 0;
    std::vector<std::complex<double>> bins(Fft);
    for (size_t at = 0; at + Fft <= frames; at += hop) {
        for (size_t i = 0; i < size_t(Fft); ++i) bins[i] = mono[at + i] * window[i];
        Transform(bins);
        for (size_t k = 1; k < size_t(Fft / 2); ++k) {
            const double hz = double(k) * rate / Fft, power = std::norm(bins[k]);
            total += power;
            weighted += power * hz;
            if (hz < 250) low += power;
            if (hz > 8000) hiss += power;
            if (hz >= 80 && hz <= 2500) {
                const int pc = int(std::lround(12.0 * std::log2(hz / 440.0))) % 12;
                f.chroma[size_t((pc + 12 + 9) % 12)] += power;  // 0 is C
            }
        }
    }
    f.centroidHz = weighted / total;
    f.lowShare = low / total;
    f.hissShare = hiss / total;
    double chromaSum = 0;
    for (double c : f.chroma) chromaSum += c;
    for (double& c : f.chroma) c /= chromaSum;
    return f;
}

double Cosine(const std::array<double, 12>& a, const std::array<double, 12>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < 12; ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
    return ab / std::sqrt(aa * bb);
}

}  // namespace

TEST(GeneratedMusic, EveryPairOfTracksDiffersClearlyAndNoneHisses) {
    std::vector<Features> all;
    for (const char* name : MusicTracks) {
        SCOPED_TRACE(name);
        all.push_back(Measure(name, 20.0));  // the first 20 seconds: what a shop preview plays
        const Features& f = all.back();
        RecordProperty(std::string(name) + "_centroid_hz", std::to_string(f.centroidHz));
        RecordProperty(std::string(name) + "_low_share", std::to_string(f.lowShare));
        EXPECT_LT(f.hissShare, 0.005) << "no layer of noise above 8 kHz";
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Features &a = all[i], &b = all[j];
            const double brightness = std::max(a.centroidHz, b.centroidHz) / std::min(a.centroidHz, b.centroidHz);
            const double register_ = std::max(a.lowShare, b.lowShare) / std::min(a.lowShare, b.lowShare);
            const double key = Cosine(a.chroma, b.chroma);
            // Two clear differences at least, so no pair passes on one alone.
            const int differences = int(brightness >= 1.3) + int(register_ >= 1.5) + int(key <= 0.8);
            EXPECT_GE(differences, 2) << MusicTracks[i] << " and " << MusicTracks[j] << ": brightness x" << brightness
                                      << ", low end x" << register_ << ", pitch classes alike " << key;
        }
}
