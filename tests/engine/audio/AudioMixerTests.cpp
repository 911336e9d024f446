// The mixer heard offline: levels in decibels, group chains, looping and the end of a clip.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioLimiter.h"
#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/AudioFixture.h"

using AudioTest::Constant;
using AudioTest::Peak;
using AudioTest::Ramp;
using AudioTest::Render;
using AudioTest::Sine;

namespace {

// Plays clips of known samples through a mixer with no device attached and compares the rendered
// numbers with the arithmetic of the levels. A voice passes through its group and then Master,
// both set in decibels through exposed parameters, then the master gain, and last the limiter.
// Render moves the voices forward by just the frames asked for, so a test decides where in a clip
// a block begins and ends. The output is interleaved stereo: frame i has its left sample at 2 * i
// and its right one after it.
struct MixerTest : testing::Test {
    engine::AudioMixer mixer;
    // Calls the mixer while the fixture is being built, so the mixer must stay declared above both
    // groups.
    engine::AudioMixerGroup* bgm = mixer.AddGroup("BGM");
    engine::AudioMixerGroup* se = mixer.AddGroup("SE");

    // A failed assertion in SetUp keeps the test body from running, so no test works with a
    // missing parameter.
    void SetUp() override {
        ASSERT_TRUE(mixer.ExposeParameter("MasterVolume", mixer.Master()));
        ASSERT_TRUE(mixer.ExposeParameter("BGMVolume", bgm));
        ASSERT_TRUE(mixer.ExposeParameter("SEVolume", se));
    }
};

}  // namespace

TEST_F(MixerTest, AGroupLevelScalesAClipByTenToTheDecibelsOverTwenty) {
    struct Case {
        // The expected sample is 0.5 * 10^((master + group) / 20). For -6 and -14 that is 0.5 *
        // 10^-1 = 0.05, the same as -20 on the group alone.
        float masterDb, groupDb, expected;  // for a clip at 0.5
    };
    const Case cases[] = {
        {0, 0, 0.5f},                                                  // full level
        {0, -20, 0.05f},                                               // the game's default volume
        {0, -6, 0.2505936f}, {-6, -14, 0.05f},                         // Master and group attenuations multiply
        {-10, -10, 0.05f},   {0, -79.9f, 0.5058e-4f}, {0, -80, 0.0f},  // silent, exactly
        {-80, 0, 0.0f},      {0, +2, 0.6294627f},                      // a boost under the limiter passes as is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "master " << c.masterDb << " dB, BGM " << c.groupDb << " dB");
        // A fresh mixer for each case, so neither voices nor levels carry over from the case
        // before.
        engine::AudioMixer m;
        auto* g = m.AddGroup("BGM");
        m.ExposeParameter("M", m.Master());
        m.ExposeParameter("G", g);
        ASSERT_TRUE(m.SetFloat("M", c.masterDb));
        ASSERT_TRUE(m.SetFloat("G", c.groupDb));
        m.Play(Constant(4800), g, 1.0f, false);
        auto out = Render(m, 480);
        for (float s : out) ASSERT_NEAR(s, c.expected, 1e-6f * std::max(1.0f, c.expected));
        // The tolerance above works out at 1e-6 for every case, which would accept a faint
        // remainder. Silence has to be exact, so it is checked again without one.
        if (c.expected == 0.0f) {
            EXPECT_EQ(Peak(out), 0.0f);
        }
    }
}

TEST_F(MixerTest, TheMasterGainScalesTheSumAfterTheGroups) {
    mixer.SetMasterGain(12.0f);
    ASSERT_TRUE(mixer.SetFloat("BGMVolume", -20));
    ASSERT_TRUE(mixer.SetFloat("SEVolume", -20));
    mixer.Play(Constant(100, 0.25f), bgm, 1.0f, false);
    mixer.Play(Constant(100, 0.25f), se, 1.0f, false);
    auto out = Render(mixer, 50);
    // Each voice gives 0.25 * 0.1 and the two together 0.05. The 12 dB gain on top of -20 leaves
    // -8 dB, so 0.5 * 10^(-8/20) is about 0.199.
    EXPECT_NEAR(out[0], 0.5f * std::pow(10.0f, -8.0f / 20.0f), 1e-6f);
    EXPECT_EQ(mixer.MasterGain(), 12.0f);
    mixer.SetMasterGain(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mixer.MasterGain(), 12.0f) << "NaN is ignored";
}

TEST_F(MixerTest, TheLimiterKeepsLoudMixesUnderTheCeilingAndRecovers) {
    const float threshold = std::pow(10.0f, engine::AudioLimiter::ThresholdDecibels / 20.0f);
    const float ceiling = std::pow(10.0f, engine::AudioLimiter::CeilingDecibels / 20.0f);
    // Ten loud voices and a full-scale sine, boosted: far past full scale before the limiter.
    mixer.SetMasterGain(14.0f);
    // Ten voices at 0.8 add up to 8 and the sine to as much as 1 more; 14 dB is a factor of about
    // 5, so the limiter meets peaks near 45.
    for (int i = 0; i < 10; ++i) mixer.Play(Constant(4800, 0.8f), se, 1.0f, false);
    mixer.Play(Sine(4800, 50, 48000, 1.0f), bgm, 1.0f, false);
    // As long as the clips themselves, so all of them have ended and the next render holds the
    // quiet clip alone.
    auto loud = Render(mixer, 4800);
    EXPECT_LE(Peak(loud), ceiling);
    EXPECT_GT(Peak(loud), threshold) << "limited, not muted";
    // Once the loud part is over, a quiet clip comes back to its own level within the release.
    mixer.SetMasterGain(0.0f);
    mixer.Play(Constant(48000, 0.1f), bgm, 1.0f, false);
    auto quiet = Render(mixer, 48000);
    EXPECT_LT(quiet[0], 0.1f) << "still held down just after the peak";
    // The left sample of the last frame, one second later: the limiter's gain is back at 1 and the
    // clip passes unchanged.
    EXPECT_FLOAT_EQ(quiet[2 * 47999], 0.1f);
}

TEST_F(MixerTest, ASineThroughAGroupAtMinusTwentyPeaksAtATenthAndKeepsItsShape) {
    ASSERT_TRUE(mixer.SetFloat("BGMVolume", -20));
    auto clip = Sine(4800, 10);
    mixer.Play(clip, bgm, 1.0f, true);
    auto out = Render(mixer, 4800);
    // The clip peaks at 0.5 and comes out at 0.05. Comparing every frame, not just the peak, also
    // catches a shift or a distortion.
    for (size_t i = 0; i < 4800; ++i) {
        ASSERT_NEAR(out[2 * i], 0.1f * clip->FloatSamples()[i], 1e-6f);
        ASSERT_EQ(out[2 * i], out[2 * i + 1]);  // mono reaches both ears alike
    }
}

TEST_F(MixerTest, GroupsOnlyAffectTheirOwnVoicesAndVoicesAdd) {
    mixer.SetFloat("BGMVolume", -80);
    mixer.SetFloat("SEVolume", -20);
    mixer.Play(Constant(100, 0.5f), bgm, 1.0f, false);
    mixer.Play(Constant(100, 0.5f), se, 1.0f, false);
    mixer.Play(Constant(100, 0.25f), nullptr, 1.0f, false);  // straight into Master
    auto out = Render(mixer, 10);
    // BGM is silent, SE gives 0.5 * 0.1 = 0.05, and the voice without a group is touched by
    // neither level.
    EXPECT_NEAR(out[0], 0.05f + 0.25f, 1e-6f);
}

TEST_F(MixerTest, ParametersReadBackWhatWasSetWithinTheirRangeAndUnknownNamesAreRefused) {
    // A value no parameter can hold, so the 0 read below must have been written by GetFloat.
    float db = 123.0f;
    EXPECT_TRUE(mixer.GetFloat("BGMVolume", db));
    EXPECT_EQ(db, 0.0f);  // a new group is at full level
    EXPECT_TRUE(mixer.SetFloat("BGMVolume", -20.0f));
    EXPECT_TRUE(mixer.GetFloat("BGMVolume", db));
    EXPECT_EQ(db, -20.0f);

    // A level below the range is accepted and held at -80, not refused; only an unknown name or a
    // NaN returns false.
    EXPECT_TRUE(mixer.SetFloat("SEVolume", -200.0f));
    EXPECT_TRUE(mixer.GetFloat("SEVolume", db));
    EXPECT_EQ(db, -80.0f);

    EXPECT_FALSE(mixer.SetFloat("MusicVolume", -10.0f));
    db = 7.0f;
    EXPECT_FALSE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 7.0f);  // untouched

    EXPECT_FALSE(mixer.SetFloat("BGMVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(mixer.GetFloat("BGMVolume", db));
    EXPECT_EQ(db, -20.0f);  // a NaN never reaches the mix

    EXPECT_FALSE(mixer.ExposeParameter("BGMVolume", se)) << "a parameter name is taken once";
    engine::AudioMixer other;
    // A group can be exposed only by the mixer it belongs to.
    EXPECT_FALSE(mixer.ExposeParameter("Foreign", other.Master()));
    EXPECT_EQ(mixer.AddGroup("BGM"), bgm) << "a group name is found, not duplicated";
    EXPECT_EQ(mixer.FindGroup("SE"), se);
    // Looking up a group does not create one, unlike AddGroup.
    EXPECT_EQ(mixer.FindGroup("Voice"), nullptr);
}

TEST_F(MixerTest, ALoopingClipWrapsWithoutAGapOrARepeatedFrame) {
    auto clip = Ramp(1000);
    auto voice = mixer.Play(clip, bgm, 1.0f, true);
    // Blocks that do not divide the clip, so the wrap falls inside a block.
    std::vector<float> heard;
    // 7 * 437 = 3059 frames, three full passes and 59 frames of a fourth. The first wrap falls at
    // frame 126 of the third block.
    for (int b = 0; b < 7; ++b) {
        auto out = Render(mixer, 437);
        for (int i = 0; i < 437; ++i) heard.push_back(out[2 * i]);
    }
    // Exact comparison works because the rates match and 0 dB is a gain of exactly 1, so the
    // samples arrive unaltered.
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], clip->FloatSamples()[i % 1000]) << "frame " << i;
    EXPECT_TRUE(voice->IsPlaying());
}

TEST_F(MixerTest, AResampledLoopJoinsItsEndToItsStart) {
    // 22.05 kHz into 48 kHz: interpolation across the loop point uses the first frame again.
    auto clip = Sine(2205, 5, 22050);
    // Each output frame moves 22050 / 48000 = 0.459375 clip frames. Output frame 4799 lands at
    // about 2204.54, between the last clip frame and the first, and must blend the two. Holding
    // the last frame there would be off by about 0.004, more than the 1e-3 allowed.
    mixer.Play(clip, bgm, 1.0f, true);
    auto out = Render(mixer, 48000 / 5);                           // two passes of the 0.1 s clip
    const double step = 2.0 * 3.141592653589793 * 50.0 / 48000.0;  // 5 cycles per 0.1 s
    for (size_t i = 0; i < out.size() / 2; ++i)
        ASSERT_NEAR(out[2 * i], 0.5 * std::sin(step * double(i)), 1e-3) << "frame " << i;
}

TEST_F(MixerTest, AClipThatDoesNotLoopEndsAfterItsLastFrameAndLeavesTheMix) {
    auto voice = mixer.Play(Constant(100), bgm, 1.0f, false);
    auto first = Render(mixer, 60);
    EXPECT_TRUE(voice->IsPlaying());
    // 40 frames of the clip remain, so this block is part sound and part silence, and the voice
    // has to fill the rest with zeros.
    auto second = Render(mixer, 60);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(second[2 * i], 0.5f);
    for (int i = 40; i < 60; ++i) EXPECT_EQ(second[2 * i], 0.0f) << "frame " << i << " after the end";

    // The boundary case: the clip and the block end together, and no further render is needed for
    // the voice to count as finished.
    auto exact = mixer.Play(Constant(100), bgm, 1.0f, false);
    Render(mixer, 100);
    EXPECT_FALSE(exact->IsPlaying()) << "ends in the block that plays its last frame";
}

TEST_F(MixerTest, LoopSwitchedOffWhilePlayingFinishesTheCurrentPass) {
    auto voice = mixer.Play(Ramp(100), bgm, 1.0f, true);
    // Two passes of 100 and 50 frames of the third, so 50 are left and the last of them sits at
    // index 49. By the ramp's formula its value is 100 / 200 = 0.5.
    Render(mixer, 250);  // into the third pass
    voice->SetLoop(false);
    auto out = Render(mixer, 100);
    EXPECT_FLOAT_EQ(out[2 * 49], 0.5f);  // last frame of the pass
    EXPECT_EQ(out[2 * 50], 0.0f);
    EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(MixerTest, StereoClipsKeepTheirSidesAndVoiceVolumeScales) {
    auto clip = std::make_shared<engine::AudioClip>("lr", 48000, 2, std::vector<float>{0.5f, -0.25f, 0.5f, -0.25f});
    auto voice = mixer.Play(clip, bgm, 0.5f, true);
    auto out = Render(mixer, 2);
    // Half volume on 0.5 and -0.25. All the factors are powers of two, so the result can be
    // compared exactly.
    EXPECT_EQ(out, (std::vector<float>{0.25f, -0.125f, 0.25f, -0.125f}));
    voice->Stop();
    EXPECT_EQ(Peak(Render(mixer, 4)), 0.0f);
    // Read after a render has followed the Stop; the test does not ask for the count to drop
    // before that.
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(MixerTest, EmptyClipsAndForeignGroupsAreNotPlayed) {
    engine::AudioMixer other;
    EXPECT_EQ(mixer.Play(nullptr, bgm, 1, false), nullptr);
    EXPECT_EQ(mixer.Play(Constant(0), bgm, 1, false), nullptr);
    // A refused clip gives a null voice and adds nothing to the mix, so a caller must check the
    // result before using it.
    EXPECT_EQ(mixer.Play(Constant(10), other.Master(), 1, false), nullptr);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

// By the formula -80 dB would still be 0.0001, so the zero is a deliberate cut that makes the
// bottom of the range truly silent. The exact 1 at 0 dB is what lets a clip pass through
// full-level groups bit for bit.
TEST(DecibelsToGain, IsExactlyZeroAtAndBelowMinusEightyAndOneAtZero) {
    EXPECT_EQ(engine::AudioMixer::DecibelsToGain(-80.0f), 0.0f);
    EXPECT_EQ(engine::AudioMixer::DecibelsToGain(-1000.0f), 0.0f);
    EXPECT_EQ(engine::AudioMixer::DecibelsToGain(0.0f), 1.0f);
    EXPECT_NEAR(engine::AudioMixer::DecibelsToGain(-20.0f), 0.1f, 1e-7f);
    EXPECT_NEAR(engine::AudioMixer::DecibelsToGain(-40.0f), 0.01f, 1e-8f);
}
