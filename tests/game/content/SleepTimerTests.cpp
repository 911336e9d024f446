// The sleep timer in the running game: after its minutes without a touch the music fades out and
// the screen dims to the tank alone; a touch brings the sound back.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "game/app/DesktopSession.h"
#include "game/presentation/FooterMenuPresenter.h"
#include "game/presentation/ViewingSettings.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using Aquarium::Presentation::FooterMenuPresenter;
using GameSceneTesting::GameScreenHarness;

namespace {

struct SleepTimerGameTest : testing::Test, GameScreenHarness {
    FooterMenuPresenter::Mode Mode() { return rt.FindObjectOfType<FooterMenuPresenter>()->CurrentMode(); }
    // Game time in steps of `dt`, the session seeing each frame as the program's loop does.
    void Idle(Aquarium::App::DesktopSession& session, double seconds, float dt = 1.0f) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
            rt.Step(dt);
            clock->Advance(dt);
            session.Frame(dt);
        }
    }
    float MasterLevel() {
        float db = 0.0f;
        audio.Mixer().GetFloat(Aquarium::App::MasterVolume::ParameterName, db);
        return db;
    }
};

TEST_F(SleepTimerGameTest, AfterItsMinutesTheMusicFadesAndTheScreenDimsUntilATouch) {
    StartGame();
    Aquarium::App::DesktopSession session(dir.Path(), prefs);
    session.Attach(rt, nullptr, &audio.Mixer());
    rt.Service<Aquarium::Presentation::ViewingSettings>().SetSleepMinutes(15, &prefs);

    Idle(session, 15 * 60 - 5);
    EXPECT_EQ(Mode(), FooterMenuPresenter::Mode::Normal);
    EXPECT_EQ(MasterLevel(), 0.0f);
    Idle(session, 5 + 15);
    EXPECT_EQ(Mode(), FooterMenuPresenter::Mode::Appreciation) << "dimmed to the tank alone";
    EXPECT_LT(MasterLevel(), -3.0f) << "fading";
    EXPECT_GT(MasterLevel(), engine::AudioMixer::SilentDecibels);
    Idle(session, 20);
    EXPECT_EQ(MasterLevel(), engine::AudioMixer::SilentDecibels) << "faded out";

    engine::Input::NewFrame();
    engine::Input::InjectPointerDown(270, 500);
    rt.Step(Dt);
    session.Frame(Dt);
    EXPECT_EQ(MasterLevel(), 0.0f) << "a touch brings the sound back";
}

}  // namespace
