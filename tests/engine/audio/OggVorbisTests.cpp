// Ogg Vorbis clips: read from a generated track, played by decoding as they go (the same frames a
// whole decode gives, across refills and the loop point), and damaged data refused or ended cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/OggVorbisFile.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/support/TempDir.h"

using AudioTest::Render;

namespace {

const std::string TrackPath = std::string(ONDELLE_GENERATED_ASSET_DIR) + "/audio/Moonlit_Reef.ogg";

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct VorbisTest : testing::Test {
    std::shared_ptr<engine::AudioClip> streamed, decoded;
    void SetUp() override {
        std::string error;
        streamed = engine::OggVorbisFile::Read(TrackPath, error);
        ASSERT_TRUE(streamed) << error << " (the audio_assets target makes it)";
        decoded = engine::OggVorbisFile::Decode(*streamed);
        ASSERT_TRUE(decoded);
    }
    // Left channel of what a half-volume voice of the clip plays, `frames` from the start, in
    // blocks that do not divide the decoder's windows.
    std::vector<float> Play(bool loop, size_t frames) {
        engine::AudioMixer mixer(streamed->SampleRate());
        auto voice = mixer.Play(streamed, mixer.Master(), 0.5f, loop);
        EXPECT_TRUE(voice);
        std::vector<float> heard;
        while (heard.size() < frames) {
            auto out = Render(mixer, 997);
            for (int i = 0; i < 997; ++i) heard.push_back(out[2 * size_t(i)]);
        }
        heard.resize(frames);
        return heard;
    }
};

}  // namespace

TEST_F(VorbisTest, AStreamedClipKeepsOnlyItsEncodedBytesAndPlaysTheSameFramesAsAWholeDecode) {
    EXPECT_EQ(streamed->GetStorage(), engine::AudioClip::Storage::Vorbis);
    EXPECT_EQ(streamed->MemoryBytes(), std::filesystem::file_size(TrackPath));
    EXPECT_LT(streamed->MemoryBytes() * 4, decoded->Frames() * 2 * sizeof(std::int16_t))
        << "a quarter of the track as 16-bit samples";
    EXPECT_EQ(streamed->Sample(100, 0), 0.0f) << "no samples to read from an encoded clip";

    const auto heard = Play(false, 3 * 48000);  // many decoder windows
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_NEAR(heard[i], 0.5f * decoded->Sample(i, 0), 1e-6f) << i;
}

TEST_F(VorbisTest, ALoopingStreamStartsAgainFromItsFirstFrame) {
    const size_t n = decoded->Frames();
    const auto heard = Play(true, n + 20000);
    for (size_t i = n - 1000; i < n + 20000; ++i)
        ASSERT_NEAR(heard[i], 0.5f * decoded->Sample(i % n, 0), 1e-6f) << "frame " << i;
}

TEST(OggVorbisFile, DamagedDataIsRefusedWithAReasonAndATruncatedStreamEndsCleanly) {
    std::string error;
    EXPECT_EQ(engine::OggVorbisFile::Parse({}, "x", error), nullptr);
    EXPECT_EQ(error, "no Ogg Vorbis data");
    EXPECT_EQ(engine::OggVorbisFile::Parse(std::vector<std::uint8_t>(5000, 0x5A), "x", error), nullptr);
    EXPECT_NE(error.find("not an Ogg Vorbis stream"), std::string::npos) << error;
    EXPECT_EQ(engine::OggVorbisFile::Decode(*AudioTest::Constant(10)), nullptr) << "not a Vorbis clip";

    TestSupport::TempDir dir;
    const std::string missing = (dir / "none.ogg").string();
    EXPECT_EQ(engine::OggVorbisFile::Read(missing, error), nullptr);
    EXPECT_EQ(error, missing + ": cannot open the file");

    // The first third of a file: it opens (the headers are whole), and playing it stops where the
    // data stops, whatever length its last whole page states.
    auto bytes = FileBytes(TrackPath);
    ASSERT_FALSE(bytes.empty());
    bytes.resize(bytes.size() / 3);
    auto cut = engine::OggVorbisFile::Parse(bytes, "cut", error);
    ASSERT_TRUE(cut) << error;
    engine::AudioMixer mixer(cut->SampleRate());
    auto voice = mixer.Play(cut, mixer.Master(), 0.5f, false);
    ASSERT_TRUE(voice);
    for (size_t done = 0; voice->IsPlaying() && done < cut->Frames() + 48000; done += 4096) Render(mixer, 4096);
    EXPECT_FALSE(voice->IsPlaying()) << "the voice ends where the data ends";
}
