// The music and effects the build generates: present under their names and formats, of sensible
// length, tracks that loop without a click and effects that start and end in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/OggVorbisFile.h"
#include "engine/audio/WavFile.h"

namespace {

// Loads the built music and effects from the generated asset directory and measures their samples.
// Tracks are opened as encoded streams, checked for format and length, then decoded whole so that
// the loop point and the loudness at both ends can be measured. Effects are read as 16-bit clips
// and checked for an audible peak between near-silent ends. A file that fails to load ends its
// test at once, since the later checks need the clip.
std::string GeneratedPath(const std::string& file) {
    return std::string(ONDELLE_GENERATED_ASSET_DIR) + "/audio/" + file;
}

// Root mean square of one channel over `count` frames, a measure of loudness. `count` must not be
// 0, and the range must lie inside a clip whose samples can be read, not an encoded one. The sum
// is kept in double because it runs over a whole second of small squares.
double Rms(const engine::AudioClip& clip, int channel, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(clip.Sample(i, channel)) * clip.Sample(i, channel);
    return std::sqrt(sum / double(count));
}

}  // namespace

TEST(GeneratedAudio, MusicTracksAreLongStereoVorbisStreamsThatLoopSeamlessly) {
    for (const char* name : {"Underwater_Audio", "Moonlit_Reef", "Deep_Current", "Coral_Lullaby"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto streamed = engine::OggVorbisFile::Read(GeneratedPath(std::string(name) + ".ogg"), error);
        ASSERT_TRUE(streamed) << error << " (the audio_assets target makes it)";
        EXPECT_EQ(streamed->Name(), name);
        EXPECT_EQ(streamed->GetStorage(), engine::AudioClip::Storage::Vorbis);
        EXPECT_EQ(streamed->Channels(), 2);
        EXPECT_TRUE(streamed->SampleRate() == 44100 || streamed->SampleRate() == 48000) << streamed->SampleRate();
        EXPECT_GE(streamed->Length(), 120.0);
        EXPECT_LE(streamed->Length(), 240.0);
        // An encoded clip has no samples to read, so the measurements below need this decoded
        // copy.
        auto clip = engine::OggVorbisFile::Decode(*streamed);
        ASSERT_TRUE(clip);
        // The decode may fall up to 2048 frames short. The slack is added on the left because
        // subtracting it from an unsigned count could wrap.
        ASSERT_GE(clip->Frames() + 2048, streamed->Frames()) << "the stream decodes to its stated length";
        const size_t n = clip->Frames(), second = size_t(clip->SampleRate());
        for (int c = 0; c < 2; ++c) {
            double meanStep = 0;
            // The average change between neighbouring samples is the yardstick for the loop jump;
            // n samples have n - 1 such steps.
            for (size_t i = 0; i + 1 < n; ++i) meanStep += std::fabs(clip->Sample(i + 1, c) - clip->Sample(i, c));
            meanStep /= double(n - 1);
            // The jump from the last sample back to the first is no bigger than an ordinary step.
            EXPECT_LT(std::fabs(clip->Sample(0, c) - clip->Sample(n - 1, c)), 4 * meanStep) << "channel " << c;
            // No fade-out or gap before the loop point: both ends carry the music.
            const double head = Rms(*clip, c, 0, second), tail = Rms(*clip, c, n - second, second);
            EXPECT_GT(head, 0.02);
            EXPECT_GT(tail, 0.02);
            // Larger over smaller, so it does not matter which end is louder: 0.06 against 0.03
            // gives 2 and passes, 0.08 against 0.02 gives 4 and fails.
            EXPECT_LT(std::max(head, tail) / std::min(head, tail), 3.0);
        }
    }
}

TEST(GeneratedAudio, EffectsAreShort16BitClipsThatStartAndEndInSilence) {
    for (const char* name : {"SE_Tap", "SE_Buy", "SE_Button", "SE_Open", "SE_Treasure"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto clip = engine::WavFile::Read(GeneratedPath(std::string(name) + ".wav"), error);
        ASSERT_TRUE(clip) << error << " (the audio_assets target makes it)";
        EXPECT_EQ(clip->GetStorage(), engine::AudioClip::Storage::Int16);
        EXPECT_TRUE(clip->SampleRate() == 44100 || clip->SampleRate() == 48000) << clip->SampleRate();
        EXPECT_GT(clip->Length(), 0.05);
        EXPECT_LT(clip->Length(), 2.0);
        float peak = 0;
        for (size_t i = 0; i < clip->Frames(); ++i)
            for (int c = 0; c < clip->Channels(); ++c) peak = std::max(peak, std::fabs(clip->Sample(i, c)));
        // Without this, a file of pure silence would pass the checks on its ends.
        EXPECT_GT(peak, 0.1f);
        for (int c = 0; c < clip->Channels(); ++c) {
            EXPECT_LT(std::fabs(clip->Sample(0, c)), 0.01f);
            EXPECT_LT(std::fabs(clip->Sample(clip->Frames() - 1, c)), 0.01f);
        }
    }
}
