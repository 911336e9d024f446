// The music and effects the build generates: present under their names, loadable, of sensible
// length and level, tracks that loop without a click and effects that start and end in silence.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/WavFile.h"

namespace {

std::shared_ptr<engine::AudioClip> LoadGenerated(const std::string& name) {
    const std::string path = std::string(ONDELLE_GENERATED_ASSET_DIR) + "/audio/" + name + ".wav";
    std::string error;
    auto clip = engine::WavFile::Read(path, error);
    EXPECT_TRUE(clip) << error << " (the audio_assets target makes it)";
    return clip;
}

double Rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count));
}

}  // namespace

TEST(GeneratedAudio, MusicTracksLastTwentyToFortySecondsAndLoopSeamlessly) {
    for (const char* name : {"Underwater_Audio", "Moonlit_Reef", "Deep_Current", "Coral_Lullaby"}) {
        SCOPED_TRACE(name);
        auto clip = LoadGenerated(name);
        if (!clip) continue;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GE(clip->Length(), 20.0);
        EXPECT_LE(clip->Length(), 40.0);
        const auto& s = clip->Samples();
        float peak = 0;
        double meanStep = 0;
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            peak = std::max(peak, std::fabs(s[i]));
            meanStep += std::fabs(s[i + 1] - s[i]);
        }
        meanStep /= double(s.size() - 1);
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(peak, 0.9f) << "headroom for effects on top";
        // The jump from the last sample back to the first is no bigger than an ordinary step.
        EXPECT_LT(std::fabs(s.front() - s.back()), 4 * meanStep);
        // No fade-out or gap before the loop point: both ends carry the music.
        const size_t second = size_t(clip->SampleRate());
        const double head = Rms(s, 0, second), tail = Rms(s, s.size() - second, second);
        EXPECT_GT(head, 0.03);
        EXPECT_GT(tail, 0.03);
        EXPECT_LT(std::max(head, tail) / std::min(head, tail), 3.0);
    }
}

TEST(GeneratedAudio, EffectsAreShortAndStartAndEndInSilence) {
    for (const char* name : {"SE_Tap", "SE_Buy", "SE_Button", "SE_Open", "SE_Treasure"}) {
        SCOPED_TRACE(name);
        auto clip = LoadGenerated(name);
        if (!clip) continue;
        EXPECT_GT(clip->Length(), 0.03);
        EXPECT_LT(clip->Length(), 2.0);
        const auto& s = clip->Samples();
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.9f);
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
}
