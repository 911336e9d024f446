// WAV files in and out: exact round trips, the formats we read, and files that are damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/WavFile.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds WAV files in memory and checks what the parser makes of them, next to round trips through
// the encoder and the disk. The Put helpers append to a byte vector, so the order of calls is the
// layout of the file; MakeWav uses them to write a header whose fields the caller picks, including
// ones the parser must refuse. Success is a clip whose samples are compared exactly, and refusal
// is a null clip with the reason left in `error`.
void PutU32(Bytes& b, std::uint32_t v) {
    // Lowest byte first, as RIFF stores its numbers: 48000 is 0xBB80 and becomes 80 BB 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void PutU16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Copies exactly four characters and no terminator, so a shorter tag has to be padded with a
// space, as in "fmt ".
void PutTag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }

// A file made by hand: header, an optional extra chunk, fmt and data with the given fields.
Bytes MakeWav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& data,
              const Bytes& extraChunk = {}) {
    // Without an extra chunk the offsets are fixed: the fmt size is at 16, the block align at 32,
    // the data tag at 36 and the samples start at 44. The test of damaged files cuts and patches
    // at these places, so a change of layout here must be carried over there.
    Bytes b;
    PutTag(b, "RIFF");
    PutU32(b, 0);  // readers must not trust this
    PutTag(b, "WAVE");
    b.insert(b.end(), extraChunk.begin(), extraChunk.end());
    PutTag(b, "fmt ");
    PutU32(b, 16);
    PutU16(b, format);
    PutU16(b, channels);
    PutU32(b, rate);
    PutU32(b, rate * channels * bits / 8);
    // Bytes per frame: 2 for 16-bit mono. The 4-bit ADPCM case gets 0 here and still expects the
    // complaint to be about its format.
    PutU16(b, std::uint16_t(channels * bits / 8));
    PutU16(b, bits);
    PutTag(b, "data");
    PutU32(b, std::uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

}  // namespace

TEST(WavFile, Int16AndFloatFilesRoundTripExactly) {
    // Eight values in two channels make four frames; both ends of the 16-bit range are among them.
    std::vector<short> pcm = {0, 1, -1, 32767, -32768, 12345, -23456, 7};
    auto int16 = engine::AudioClip::FromInt16("pcm", 22050, 2, pcm);
    std::string error;
    auto back = engine::WavFile::Parse(engine::WavFile::Encode(*int16, engine::WavSampleFormat::Int16), "x", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->SampleRate(), 22050);
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_EQ(back->Frames(), 4u);
    EXPECT_EQ(back->GetStorage(), engine::AudioClip::Storage::Int16) << "16-bit stays 16-bit in memory";
    EXPECT_EQ(back->Int16Samples(), pcm);

    auto floats =
        std::make_shared<engine::AudioClip>("f", 44100, 1, std::vector<float>{0.1f, -0.7f, 1.5f, 1e-9f, -1.0f});
    back = engine::WavFile::Parse(engine::WavFile::Encode(*floats, engine::WavSampleFormat::Float32), "x", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->SampleRate(), 44100);
    // Float samples must come back bit for bit: 1.5 is not clipped to full scale and 1e-9 is not
    // rounded away.
    EXPECT_EQ(back->FloatSamples(), floats->FloatSamples());
}

TEST(WavFile, Int16WritingRoundsAndClipsOutOfRangeSamples) {
    engine::AudioClip clip("c", 48000, 1, std::vector<float>{2.0f, -2.0f, 0.5f, 1.0f / 65536.0f * 3.0f});
    std::string error;
    auto back = engine::WavFile::Parse(engine::WavFile::Encode(clip, engine::WavSampleFormat::Int16), "x", error);
    ASSERT_TRUE(back) << error;
    // 2.0 and -2.0 stop at the ends of the range, and 0.5 * 32768 is 16384. The last sample, 3 /
    // 65536, scales to 1.5 and becomes 2, where cutting off the fraction would give 1.
    EXPECT_EQ(back->Int16Samples(), (std::vector<std::int16_t>{32767, -32768, 16384, 2}));
    // Reading divides by 32768, so the highest 16-bit value comes back just below 1.
    EXPECT_EQ(back->Sample(0, 0), 32767 / 32768.0f);
    EXPECT_EQ(back->Sample(3, 0), 2 / 32768.0f);
}

TEST(WavFile, ReadsEightAndTwentyFourBitPcmAndSkipsOddSizedChunks) {
    Bytes list;
    PutTag(list, "LIST");
    // The chunk states 3 bytes but takes up 4. A reader that skipped only the stated size would
    // look for the fmt tag one byte too early.
    PutU32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0});  // odd size, padded to even
    std::string error;
    auto eight = engine::WavFile::Parse(MakeWav(1, 1, 8000, 8, {128, 0, 255, 192}, list), "e", error);
    ASSERT_TRUE(eight) << error;
    // 8-bit samples are unsigned around 128: (192 - 128) / 128 is 0.5, and 0 gives -1.
    EXPECT_EQ(eight->FloatSamples(), (std::vector<float>{0.0f, -1.0f, 127 / 128.0f, 0.5f}));

    auto deep = engine::WavFile::Parse(MakeWav(1, 1, 48000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80}), "d", error);
    ASSERT_TRUE(deep) << error;
    // 24-bit samples are signed and lowest byte first: 0x400000 / 0x800000 is 0.5, while 0x800000
    // itself is the most negative value, -1.
    EXPECT_EQ(deep->FloatSamples(), (std::vector<float>{0.5f, -1.0f}));
}

TEST(WavFile, NonFiniteFloatSamplesAreReadAsSilence) {
    Bytes data;
    for (float f : {0.25f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        std::uint32_t u;
        // Copies the float's bit pattern, since converting the value to an integer would lose it.
        std::memcpy(&u, &f, 4);
        PutU32(data, u);
    }
    std::string error;
    // Format 3 marks IEEE float samples.
    auto clip = engine::WavFile::Parse(MakeWav(3, 1, 48000, 32, data), "n", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->FloatSamples(), (std::vector<float>{0.25f, 0.0f, 0.0f}));
}

TEST(WavFile, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
    Bytes good = MakeWav(1, 1, 22050, 16, Bytes(200, 0));
    // The data chunk still states 200 bytes, but only 150 are left.
    Bytes truncated(good.begin(), good.end() - 50);
    // Keeps the RIFF header and the whole fmt chunk, and ends just before the data tag.
    Bytes noData(good.begin(), good.begin() + 36);
    Bytes dataFirst;
    PutTag(dataFirst, "RIFF");
    PutU32(dataFirst, 0);
    PutTag(dataFirst, "WAVE");
    PutTag(dataFirst, "data");
    PutU32(dataFirst, 0);
    Bytes hugeChunk = good;
    // The stated size becomes 4294967295, which would wrap a 32-bit position if it were simply
    // added.
    hugeChunk[16] = 0xFF, hugeChunk[17] = 0xFF, hugeChunk[18] = 0xFF, hugeChunk[19] = 0xFF;  // fmt size
    Bytes badAlign = good;
    // The right value for 16-bit mono is 2, so the block size no longer agrees with the channels
    // and bits.
    badAlign[32] = 3;  // block align

    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"garbage", Bytes(64, 0x5A), "not a RIFF/WAVE file"},
        {"truncated data", truncated, "data chunk is truncated"},
        {"no data chunk", noData, "no data chunk"},
        {"data before fmt", dataFirst, "data chunk before the fmt chunk"},
        {"fmt larger than the file", hugeChunk, "fmt chunk is truncated"},
        {"block size", badAlign, "block size"},
        {"six channels", MakeWav(1, 6, 48000, 16, Bytes(12, 0)), "unsupported channel count 6"},
        {"ADPCM", MakeWav(2, 1, 48000, 4, Bytes(4, 0)), "unsupported sample format 2"},
        {"zero rate", MakeWav(1, 1, 0, 16, Bytes(4, 0)), "unsupported sample rate 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new string for each case, so a reason left by the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_EQ(engine::WavFile::Parse(c.bytes, "x", error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(WavFile, FilesOnDiskAreNamedAfterTheFileAndErrorsNameThePath) {
    TestSupport::TempDir dir;
    auto clip = engine::AudioClip::FromInt16("ignored", 22050, 1, {1, 2, 3});
    std::string error;
    const std::string path = (dir / "SE_Tap.wav").string();
    ASSERT_TRUE(engine::WavFile::Write(path, *clip, engine::WavSampleFormat::Int16, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    auto back = engine::WavFile::Read(path, error);
    ASSERT_TRUE(back) << error;
    // The name comes from the file name without its extension; the clip's own name, "ignored", is
    // not kept.
    EXPECT_EQ(back->Name(), "SE_Tap");
    EXPECT_EQ(back->Int16Samples(), clip->Int16Samples());

    const std::string missing = (dir / "nope.wav").string();
    EXPECT_EQ(engine::WavFile::Read(missing, error), nullptr);
    EXPECT_EQ(error, missing + ": cannot open the file");

    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Read. The RIFF and WAVE tags are in place, but "junk" is too short for a chunk header, so
    // what is missing is the fmt chunk.
    std::ofstream(dir / "bad.wav") << "RIFF....WAVEjunk";
    EXPECT_EQ(engine::WavFile::Read((dir / "bad.wav").string(), error), nullptr);
    EXPECT_EQ(error, (dir / "bad.wav").string() + ": no fmt chunk");

    // Write does not create missing parent directories; it returns false and gives the reason.
    EXPECT_FALSE(
        engine::WavFile::Write((dir / "no/such/dir/x.wav").string(), *clip, engine::WavSampleFormat::Int16, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// Found by the WAV fuzzer: a 16-bit file whose data chunk is empty copied from a null pointer.
TEST(WavFile, AnEmptyDataChunkGivesAnEmptyClip) {
    std::string error;
    for (std::uint16_t bits : {std::uint16_t(16), std::uint16_t(32)}) {
        const std::uint16_t format = bits == 16 ? 1 : 3;
        auto clip = engine::WavFile::Parse(MakeWav(format, 1, 8000, bits, {}), "empty", error);
        // A data chunk of size 0 is valid, unlike a file with no data chunk at all, which is
        // refused.
        ASSERT_TRUE(clip) << bits << ": " << error;
        EXPECT_EQ(clip->Frames(), 0u) << bits;
        EXPECT_TRUE(clip->Empty()) << bits;
    }
}
