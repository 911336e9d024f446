// The desktop's shortcuts, mute, the sleep timer's fade and dim, and a second launch's request.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/app/MasterVolume.h"
#include "game/app/RaiseRequest.h"
#include "game/app/Shortcuts.h"
#include "game/app/SleepTimer.h"
#include "tests/support/TempDir.h"

using Aquarium::App::MasterVolume;
using Aquarium::App::Shortcuts;
using Aquarium::App::SleepTimer;
using engine::Input;
using engine::Key;
using engine::KeyMods;

namespace {

// Each test feeds its subject by hand: injected keys for the shortcuts, rendered audio blocks for
// the mute, seconds passed as arguments for the sleep timer and invented clock times for the raise
// request. No test has to sleep or open an audio device. The chord table goes through After, which
// plays one press in a single input frame and returns what Shortcuts::Read makes of it. The other
// tests keep one object through a sequence of steps, so the order of their calls matters.
struct Press {
    std::vector<Key> held;  // pressed before, as keys (a scripted chord)
    Key key;
    KeyMods mods;  // as the window system reports them with the press
};

// Every key is up again before the read, so a chord has to be recognised from the press noted in
// this frame and not from what is still held. NewFrame comes first to drop the presses of the
// previous case.
Shortcuts After(const Press& p) {
    Input::NewFrame();
    for (Key k : p.held) Input::InjectKeyDown(k);
    Input::InjectKeyDown(p.key, p.mods);
    Input::InjectKeyUp(p.key);
    for (Key k : p.held) Input::InjectKeyUp(k);
    return Shortcuts::Read();
}

}  // namespace

TEST(Shortcuts, ChordsAreReadFromThePressesOfTheFrame) {
    engine::Runtime rt;
    struct Case {
        Press press;
        bool quit, fullscreen, mute;
    };
    // Ctrl+Q appears twice because the modifier can arrive in mods or as a held key. Extra
    // modifiers count too: Ctrl+Shift+Q does not quit and Ctrl+M does not mute.
    const Case cases[] = {
        {{{}, Key::Q, KeyMods::Control}, true, false, false},
        {{{Key::RightControl}, Key::Q, KeyMods::None}, true, false, false},  // a script's Ctrl, as a key
        {{{}, Key::Q, KeyMods::None}, false, false, false},
        {{{}, Key::Q, KeyMods::Control | KeyMods::Shift}, false, false, false},
        {{{}, Key::F11, KeyMods::None}, false, true, false},
        {{{}, Key::Return, KeyMods::Alt}, false, true, false},
        {{{}, Key::Return, KeyMods::None}, false, false, false},  // Return alone presses a button
        {{{}, Key::M, KeyMods::None}, false, false, true},
        {{{}, Key::M, KeyMods::Control}, false, false, false},
    };
    for (const Case& c : cases) {
        const Shortcuts s = After(c.press);
        SCOPED_TRACE(testing::Message() << Input::KeyName(c.press.key) << " mods "
                                        << static_cast<unsigned>(c.press.mods));
        EXPECT_EQ(s.quit, c.quit);
        EXPECT_EQ(s.toggleFullscreen, c.fullscreen);
        EXPECT_EQ(s.toggleMute, c.mute);
    }
    Input::NewFrame();
    EXPECT_FALSE(Shortcuts::Read().quit) << "nothing pressed this frame";
}

TEST(MasterVolume, MuteSilencesEverythingAndUnmuteBringsBackTheSameLevel) {
    engine::AudioMixer mixer;
    auto* music = mixer.AddGroup("Music");
    mixer.ExposeParameter("BGMVolume", music);
    mixer.SetFloat("BGMVolume", -6.0f);
    // A steady tone, so any block of it has the same loudness.
    std::vector<float> samples(48000 * 2, 0.25f);
    auto clip = std::make_shared<engine::AudioClip>("tone", 48000, 2, samples);
    mixer.Play(clip, music, 1.0f, true);
    // Measures what the mixer really puts out: 512 frames of two channels, so 1024 floats, reduced
    // to the largest absolute sample.
    auto peak = [&] {
        std::vector<float> out(2 * 512);
        mixer.Render(out.data(), 512);
        float p = 0.0f;
        for (float x : out) p = std::max(p, std::fabs(x));
        return p;
    };
    MasterVolume volume;
    volume.Attach(&mixer);
    const float before = peak();
    // Without this floor a mixer that plays nothing would pass every later check, since 0 equals 0
    // both muted and faded.
    ASSERT_GT(before, 0.01f);
    volume.ToggleMute();
    EXPECT_TRUE(volume.Muted());
    EXPECT_EQ(peak(), 0.0f);
    float bgm = 0.0f;
    mixer.GetFloat("BGMVolume", bgm);
    EXPECT_EQ(bgm, -6.0f) << "the player's music volume is left alone";
    volume.ToggleMute();
    EXPECT_FLOAT_EQ(peak(), before);

    volume.SetFade(0.5f);
    // The tolerance is one per cent of the starting peak, so it follows whatever level the mixer
    // gives the tone.
    EXPECT_NEAR(peak(), before * 0.5f, before * 0.01f);
    volume.SetFade(0.0f);
    EXPECT_EQ(peak(), 0.0f);
}

TEST(SleepTimer, FadesTheMusicAfterItsMinutesDimsOnceAndWakesOnAPress) {
    SleepTimer timer;
    EXPECT_EQ(timer.Update(100000.0f, false).fade, 1.0f) << "off: nothing ever fades";
    timer.SetMinutes(15);
    int dims = 0;
    // Advances the timer in half-second steps and returns the last one. The dims are added to the
    // outer counter, so it covers every run of the test.
    auto run = [&](float seconds) {
        SleepTimer::Step last;
        for (float t = 0.0f; t < seconds; t += 0.5f) {
            last = timer.Update(0.5f, false);
            dims += last.dimNow ? 1 : 0;
        }
        return last;
    };
    EXPECT_EQ(run(15 * 60 - 1).fade, 1.0f);
    EXPECT_EQ(dims, 0);
    // 899 seconds have passed, so one more reaches the 900 of 15 minutes and the rest lands in the
    // middle of the fade.
    const float halfway = run(1 + SleepTimer::FadeSeconds / 2).fade;
    EXPECT_NEAR(halfway, 0.5f, 0.02f);
    EXPECT_EQ(dims, 1) << "dimmed as the fade begins";
    // This ends half a fade length past the end, so the value has to stop at exactly 0 and not go
    // below it.
    EXPECT_EQ(run(SleepTimer::FadeSeconds).fade, 0.0f);
    EXPECT_EQ(run(600).fade, 0.0f);
    EXPECT_EQ(dims, 1) << "only once";

    EXPECT_EQ(timer.Update(0.5f, true).fade, 1.0f) << "a press brings the sound back";
    EXPECT_EQ(run(60).fade, 1.0f) << "and the minutes start again";
    // A NaN added to a running total would stay there for good, so a bad duration must not reach
    // the fade.
    EXPECT_TRUE(std::isfinite(timer.Update(std::nanf(""), false).fade));
}

TEST(RaiseRequest, ASecondLaunchsFlagIsAnsweredOnceAndNotLookedForEveryFrame) {
    TestSupport::TempDir dir;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point t0 = Clock::now();
    Aquarium::App::RaiseRequest running(dir.Path());
    // The first look happens at t0 and starts the half-second wait: 100 ms falls inside it, 600 ms
    // is past it.
    EXPECT_FALSE(running.Poll(t0));
    ASSERT_TRUE(Aquarium::App::RaiseRequest::Send(dir.Path()));
    EXPECT_FALSE(running.Poll(t0 + std::chrono::milliseconds(100))) << "looks twice a second, not every frame";
    EXPECT_TRUE(running.Poll(t0 + std::chrono::milliseconds(600)));
    // Taking the file away is what makes the answer a single one: the poll at 1200 ms is due to
    // look again and finds nothing.
    EXPECT_FALSE(std::filesystem::exists(dir / Aquarium::App::RaiseRequest::FileName));
    EXPECT_FALSE(running.Poll(t0 + std::chrono::milliseconds(1200))) << "answered once";
}
