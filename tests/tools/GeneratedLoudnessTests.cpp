// The generated music and effects, measured: tracks at -16 LUFS (within 1.5 LU) and every file's
// true peak under -1 dBTP, the whole music slider usable through the game's mixer, and the
// checking program agreeing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggVorbisFile.h"
#include "engine/audio/WavFile.h"
#include "tests/support/TempDir.h"
#include "tools/loudness/LoudnessMeter.h"

namespace {

// Checks audio files from two sides: in process, by decoding them and passing samples to the
// Loudness functions or through the mixer, and from outside, by running the loudness program and
// reading its exit status and text. The two name tables drive both sides, so a name added here is
// measured directly and also handed to the program. Files are looked up under the generated asset
// directory, so they must exist before the tests run. The program is also given a file made on the
// spot that is too loud, to show that it can fail.
const char* const Tracks[] = {"Underwater_Audio", "Moonlit_Reef", "Deep_Current", "Coral_Lullaby"};
const char* const Effects[] = {"SE_Tap", "SE_Buy", "SE_Button", "SE_Open", "SE_Treasure"};

std::string Generated(const std::string& file) { return std::string(ONDELLE_GENERATED_ASSET_DIR) + "/audio/" + file; }

std::vector<float> Interleaved(const engine::AudioClip& clip) {
    // One slot per frame and channel, frame by frame, the layout the Loudness calls take: in a
    // stereo clip, frame 3's second channel lands at 3 * 2 + 1 = 7.
    std::vector<float> s(clip.Frames() * size_t(clip.Channels()));
    for (size_t f = 0; f < clip.Frames(); ++f)
        for (int c = 0; c < clip.Channels(); ++c) s[f * size_t(clip.Channels()) + size_t(c)] = clip.Sample(f, c);
    return s;
}

}  // namespace

TEST(GeneratedLoudness, TracksSitAtMinusSixteenLufsAndNoPeakPassesMinusOneDbtp) {
    for (const char* name : Tracks) {
        SCOPED_TRACE(name);
        std::string error;
        auto streamed = engine::OggVorbisFile::Read(Generated(std::string(name) + ".ogg"), error);
        // ASSERT leaves the whole test, so one unreadable track ends the run before the later
        // files are measured; the EXPECT checks below let the loop go on.
        ASSERT_TRUE(streamed) << error;
        auto clip = engine::OggVorbisFile::Decode(*streamed);
        ASSERT_TRUE(clip);
        const auto s = Interleaved(*clip);
        const double lufs = Loudness::IntegratedLoudness(s.data(), clip->Frames(), 2, clip->SampleRate());
        const double peak = Loudness::TruePeak(s.data(), clip->Frames(), 2);
        // Accepts -17.5 to -14.5 LUFS.
        EXPECT_NEAR(lufs, -16.0, 1.5);
        EXPECT_LE(peak, -1.0);
        RecordProperty(std::string(name) + "_lufs", std::to_string(lufs));
    }
    for (const char* name : Effects) {
        SCOPED_TRACE(name);
        std::string error;
        auto clip = engine::WavFile::Read(Generated(std::string(name) + ".wav"), error);
        ASSERT_TRUE(clip) << error;
        const auto s = Interleaved(*clip);
        const double lufs =
            Loudness::IntegratedLoudness(s.data(), clip->Frames(), clip->Channels(), clip->SampleRate());
        EXPECT_LE(Loudness::TruePeak(s.data(), clip->Frames(), clip->Channels()), -1.0);
        // Effects sit under the music, not lost beneath it.
        EXPECT_LT(lufs, -16.0);
        // This also fails a silent effect, whose loudness is minus infinity. An effect under 400
        // ms is measured as one block padded with silence, so it reads lower than it sounds: 0.2 s
        // of tone loses about 3 LU.
        EXPECT_GT(lufs, -30.0);
    }
}

TEST(GeneratedLoudness, TheMusicSliderIsUsableToItsTopWhereTheLimiterTakesOnlyPeaks) {
    // One track through two copies of the game's mixer (its master gain and limiter, no device):
    // one at the default setting, one at the top of the slider. Below the limiter the two differ
    // by exactly the 20 dB between the settings, so where the top one falls short of that, the
    // limiter is at work, and by how much.
    std::string error;
    auto track =
        engine::OggVorbisFile::Read(Generated("Underwater_Audio.ogg"), error);  // the default, its peaks the densest
    ASSERT_TRUE(track) << error;
    engine::AudioSystem quiet, top;
    auto start = [&](engine::AudioSystem& audio, float setting) {
        auto& mixer = audio.Mixer();
        mixer.SetSampleRate(track->SampleRate());
        auto* bgm = mixer.AddGroup("BGM");
        mixer.ExposeParameter("BGMVolume", bgm);
        mixer.SetFloat("BGMVolume", setting);
        mixer.Play(track, bgm, 1.0f, false);
    };
    start(quiet, -20.0f);
    start(top, 0.0f);
    const int frames = 4800;
    std::vector<float> a(2 * frames), b(2 * frames);
    double sumQuiet = 0, sumTop = 0, worstDb = 0;
    size_t n = 0, limited = 0;
    float peakQuiet = 0;
    for (int block = 0; block < 300; ++block) {  // the first half minute
        quiet.Mixer().Render(a.data(), frames);
        top.Mixer().Render(b.data(), frames);
        for (size_t i = 0; i < a.size(); i += 2) {
            const float want = 10.0f * std::max(std::fabs(a[i]), std::fabs(a[i + 1]));
            const float got = std::max(std::fabs(b[i]), std::fabs(b[i + 1]));
            if (want > 0.01f && got < 0.99f * want) {
                ++limited;
                worstDb = std::max(worstDb, 20.0 * std::log10(double(want) / double(got)));
            }
        }
        for (size_t i = 0; i < a.size(); ++i) {
            sumQuiet += double(a[i]) * a[i], sumTop += double(b[i]) * b[i];
            peakQuiet = std::max(peakQuiet, std::fabs(a[i]));
        }
        n += frames;
    }
    const double rmsQuiet = 10.0 * std::log10(sumQuiet / double(2 * n));
    const double rmsTop = 10.0 * std::log10(sumTop / double(2 * n));
    const double limitedShare = double(limited) / double(n);
    RecordProperty("rms_dbfs_at_default", std::to_string(rmsQuiet));
    RecordProperty("rms_dbfs_at_top", std::to_string(rmsTop));
    RecordProperty("limited_share_at_top", std::to_string(limitedShare));
    EXPECT_GT(rmsTop, -20.0) << "the top of the slider is loud";
    EXPECT_NEAR(rmsTop - rmsQuiet, 20.0, 0.3) << "the top 20 dB of the slider are 20 dB of level, not of limiting";
    EXPECT_LT(limitedShare, 0.01) << "the limiter takes peaks, not phrases";
    EXPECT_LT(worstDb, 1.5) << "and takes them down gently";
    EXPECT_GT(rmsQuiet, -40.0) << "the default is heard";
    EXPECT_LT(peakQuiet, std::pow(10.0f, engine::AudioLimiter::ThresholdDecibels / 20.0f)) << "idle at the default";
}

namespace {

// Runs the checking program on arguments; its exit status and everything it printed.
int RunCheck(const std::string& arguments, std::string& output) {
    // A shell runs the command, so one string can carry several files separated by spaces, and
    // 2>&1 brings error messages into the same output.
    FILE* pipe = popen((std::string(ONDELLE_LOUDNESS_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // The exit status is known only once the pipe is closed. A program ended by a signal gives -1,
    // which matches neither the 0 nor the 1 the tests expect.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(GeneratedLoudness, TheCheckingProgramFailsAFileWhosePeakPassesTheLimit) {
    // A quarter-rate sine off the sample grid: samples at -3 dBFS, true peak at 0 dBTP.
    std::vector<float> s(48000);
    // The phase steps by a quarter turn from 45 degrees, so samples run 0.707, 0.707, -0.707,
    // -0.707 and the crest falls between them.
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(std::sin(3.14159265358979 / 2 * double(i) + 0.785398));
    TestSupport::TempDir dir;
    const std::string path = (dir / "Hot.wav").string();
    std::string error;
    ASSERT_TRUE(
        engine::WavFile::Write(path, engine::AudioClip("Hot", 48000, 1, s), engine::WavSampleFormat::Int16, error));
    std::string output;
    EXPECT_EQ(RunCheck("--check " + path, output), 1) << output;
    EXPECT_NE(output.find("FAIL Hot: true peak"), std::string::npos) << output;
    // RunCheck appends, so the text of the previous run has to go first.
    output.clear();
    EXPECT_EQ(RunCheck(path, output), 0) << "without --check it only measures: " << output;
    output.clear();
    EXPECT_EQ(RunCheck((dir / "none.ogg").string(), output), 1) << "an unreadable file fails: " << output;
}

TEST(GeneratedLoudness, TheCheckingProgramPassesTheGeneratedFilesAndNamesEach) {
    std::string arguments = "--check";
    for (const char* name : Tracks) arguments += " " + Generated(std::string(name) + ".ogg");
    for (const char* name : Effects) arguments += " " + Generated(std::string(name) + ".wav");
    std::string output;
    // All the files go into a single run, so status 0 speaks for the whole set; the searches below
    // show that none was passed over.
    EXPECT_EQ(RunCheck(arguments, output), 0) << output;
    for (const char* name : Tracks) EXPECT_NE(output.find(name), std::string::npos) << output;
    for (const char* name : Effects) EXPECT_NE(output.find(name), std::string::npos) << output;
    EXPECT_EQ(output.find("FAIL"), std::string::npos) << output;
}
