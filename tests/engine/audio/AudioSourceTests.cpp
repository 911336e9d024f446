// AudioSource as the sound manager uses it: play, stop, loop, one-shots, routing and lifetime.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/support/LogCapture.h"

using AudioTest::Constant;
using AudioTest::Peak;
using AudioTest::Ramp;
using AudioTest::Render;

namespace {

// Plays clips through one AudioSource routed to the "BGM" group and judges the result by the
// samples Render pulls from the mixer. Playback moves on only as Render asks for frames, so each
// test decides exactly how far a clip has got. SetUp creates the scene before the "Speaker"
// object, and exposes the group's level so tests can change it by name. Later tests leave the
// fixture's source idle, or build their own runtime, to cover routing without a group, a source
// with no mixer, and listeners.
struct SourceTest : testing::Test {
    engine::AudioMixer mixer;  // declared first: outlives the runtime and its sources
    engine::AudioMixerGroup* bgm = mixer.AddGroup("BGM");
    engine::Runtime rt;
    engine::AudioSource* source = nullptr;

    void SetUp() override {
        mixer.ExposeParameter("BGMVolume", bgm);
        rt.Scenes().CreateScene("Test");
        source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->SetOutputAudioMixerGroup(bgm);
    }
};

}  // namespace

TEST_F(SourceTest, PlayStartsTheClipFromItsStartAndANonLoopingClipStopsByItself) {
    source->SetClip(Constant(1000, 0.5f));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    mixer.SetFloat("BGMVolume", -20);
    // -20 dB is a gain of 0.1, so the clip's 0.5 comes out as 0.05.
    EXPECT_NEAR(Render(mixer, 600)[0], 0.05f, 1e-7f);
    // Time is in seconds: 600 frames at 48000 Hz are 0.0125.
    EXPECT_NEAR(source->Time(), 600.0f / 48000.0f, 1e-6f);
    EXPECT_TRUE(source->IsPlaying());
    // Only 400 of the clip's 1000 frames are left, so it ends inside this block, and Time then
    // goes back to 0.
    Render(mixer, 600);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(SourceTest, PlayWhilePlayingRestartsAndStopSilences) {
    auto clip = Ramp(1000);
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    Render(mixer, 300);
    source->Play();
    // One frame is enough to tell: had the old playback gone on, this would be frame 300 of the
    // ramp.
    EXPECT_EQ(Render(mixer, 1)[0], clip->FloatSamples()[0]) << "restarted from the first frame";
    EXPECT_EQ(mixer.VoiceCount(), 1u) << "the old playback is gone";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Peak(Render(mixer, 100)), 0.0f);
}

TEST_F(SourceTest, LoopSetRightAfterPlayKeepsTheClipGoing) {
    // The sound manager starts a track and sets its loop flag after Play.
    source->SetClip(Ramp(100));
    source->Play();
    source->SetLoop(true);
    // Ten times the clip's length, so it can still be playing only if the flag reached the voice
    // already started.
    Render(mixer, 1000);
    EXPECT_TRUE(source->IsPlaying());
    source->SetLoop(false);
    // Clearing the flag lets the current pass run out; 100 frames reach the end from any position
    // in the clip.
    Render(mixer, 100);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SourceTest, OneShotsPlayOnTopAtTheSourceVolumeAndStopWithIt) {
    source->SetClip(Constant(1000, 0.25f));
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(Constant(10, 0.5f));
    source->PlayOneShot(Constant(10, 0.5f), 0.5f);
    auto out = Render(mixer, 20);
    // The source volume scales the sum of the clip and both one-shots; the second adds 0.5 * 0.5 =
    // 0.25, so the total is 0.5.
    EXPECT_FLOAT_EQ(out[0], 0.5f * (0.25f + 0.5f + 0.25f));
    // Samples are interleaved stereo, so this is the left channel of frame 15, past the end of the
    // 10-frame one-shots.
    EXPECT_FLOAT_EQ(out[2 * 15], 0.5f * 0.25f) << "one-shots end by themselves";
    EXPECT_TRUE(source->IsPlaying());

    // Long enough to outlast the next block, so the silence must come from Stop.
    source->PlayOneShot(Constant(1000, 0.5f));
    source->Stop();
    EXPECT_EQ(Peak(Render(mixer, 10)), 0.0f);
}

TEST_F(SourceTest, VolumeIsClampedAndAppliesToAPlayingClip) {
    source->SetClip(Constant(1000));
    source->SetLoop(true);
    source->Play();
    source->SetVolume(2.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    // The negative volume was clamped to 0, and the playing voice follows it.
    EXPECT_EQ(Peak(Render(mixer, 10)), 0.0f);
    source->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(Render(mixer, 10)[0], 0.125f);  // a quarter of the clip's 0.5
}

TEST_F(SourceTest, ANewClipStopsTheOldOne) {
    source->SetClip(Constant(1000));
    source->Play();
    // Nothing has been rendered, so the old clip cannot have ended by itself; the new one waits
    // for its own Play.
    source->SetClip(Constant(1000, 0.5f));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Peak(Render(mixer, 10)), 0.0f);
}

TEST_F(SourceTest, DisablingOrDestroyingTheSourceStopsItsSound) {
    source->SetClip(Constant(1000));
    source->SetLoop(true);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Peak(Render(mixer, 10)), 0.0f);

    {
        TestSupport::LogCapture log;
        source->Play();
        EXPECT_TRUE(log.HasContaining("disabled AudioSource of 'Speaker'"));
        EXPECT_FALSE(source->IsPlaying());
    }

    source->SetEnabled(true);
    source->Play();
    // This destroys the source along with its object, so the checks after it read only the mixer.
    engine::Object::DestroyImmediate(&source->GetGameObject());
    EXPECT_EQ(Peak(Render(mixer, 10)), 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(SourceTest, WithoutAGroupTheSourcePlaysIntoTheMixerOfTheContainer) {
    rt.ProjectContainer().BindInstance<engine::AudioMixer>(&mixer);
    auto* routed = engine::GameObject::Create("Routed")->AddComponent<engine::AudioSource>();
    routed->SetClip(Constant(100, 0.5f));
    routed->Play();
    EXPECT_TRUE(routed->IsPlaying());
    mixer.SetFloat("BGMVolume", -80);  // not its group: Master only
    // Through the BGM group at -80 dB the sample would all but vanish; the full 0.5 shows the
    // group was bypassed.
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.5f);
}

TEST(AudioSourceWithoutMixer, PlayWarnsAndStaysSilent) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Test");
    auto* source = engine::GameObject::Create("Lonely")->AddComponent<engine::AudioSource>();
    // The source has neither an output group nor a mixer bound in the container, so Play has
    // nowhere to start a voice.
    source->SetClip(Constant(100));
    TestSupport::LogCapture log;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Has("audio: AudioSource of 'Lonely' has no mixer to play into"));
}

TEST(AudioListener, AnyActiveSeesOnlyEnabledListenersOnActiveObjects) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Test");
    EXPECT_FALSE(engine::AudioListener::AnyActive());
    auto* go = engine::GameObject::Create("Ears");
    auto* listener = go->AddComponent<engine::AudioListener>();
    EXPECT_TRUE(engine::AudioListener::AnyActive());
    listener->SetEnabled(false);
    EXPECT_FALSE(engine::AudioListener::AnyActive());
    // Enabled again first, so that the inactive object alone accounts for the last result.
    listener->SetEnabled(true);
    go->SetActive(false);
    EXPECT_FALSE(engine::AudioListener::AnyActive());
}
