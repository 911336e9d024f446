// Reduced motion as the tank draws it: the jellyfish swim slower, their bells stop pulsing; and
// where the choice comes from (the player's, else the desktop's hint), kept in the preferences.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Motion.h"
#include "engine/storage/Preferences.h"
#include "game/domain/Homing.h"
#include "game/presentation/JellyfishAnimator.h"
#include "game/presentation/ViewingSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using Aquarium::Presentation::ViewingSettings;

namespace {

// The fixture owns one runtime with a single scene made in the constructor. Objects the helpers
// create are left in that scene, so each call measures its own fresh set while earlier sets keep
// running beside it.
struct ReducedMotionTest : testing::Test {
    ReducedMotionTest() { rt.Scenes().CreateScene("Motion"); }
    void Run(double seconds, float dt = 0.02f) {
        // The quotient is rounded, not cut, because a float step is inexact: 5.0 s at 0.02f gives
        // 250 steps even if the division lands just under.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) rt.Step(dt);
    }
    // How far a jellyfish facing its target swims in `seconds`.
    float SwumIn(double seconds) {
        auto* fish = engine::GameObject::Create("Fish");
        auto* target = engine::GameObject::Create("Target");
        // Straight along z, so the z coordinate returned at the end is the distance swum.
        target->GetTransform().SetPosition({0, 0, 50});
        auto* homing = fish->AddComponent<Aquarium::Domain::Homing>();
        homing->Initialize(fish->GetTransform(), target->GetTransform(), 0.0f);
        Run(seconds);
        return fish->GetTransform().Position().z;
    }
    // The widest and narrowest the bell gets over `seconds` of swimming.
    std::pair<float, float> BellWidthRange(double seconds) {
        auto* root = engine::GameObject::Create("Jelly");
        auto* body = engine::GameObject::Create("Body", &root->GetTransform());
        auto* bell = engine::GameObject::Create("Bell", &body->GetTransform());
        auto* animator = root->AddComponent<Aquarium::Presentation::JellyfishAnimator>();
        Aquarium::Presentation::JellyfishSwimState swim;
        swim.name = "swim";
        swim.period = 1.0f;
        swim.bellSqueeze = 0.25f;
        animator->AddState(swim);
        animator->SetBody(body);
        animator->SetBell(bell);
        animator->CrossFade("swim", 0.0f, 0, 0.3f);
        // Both start far outside real scales, so the first sample replaces both; with no samples
        // the range would come back inverted.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
            rt.Step(0.02f);
            // Read after the step, so the scale the bell had before animating is not part of the
            // range.
            lo = std::min(lo, bell->GetTransform().LocalScale().x);
            hi = std::max(hi, bell->GetTransform().LocalScale().x);
        }
        return {lo, hi};
    }

    // Declared before the runtime, so it is built first and destroyed last.
    TestSupport::LogCapture log;
    engine::Runtime rt;
};

TEST_F(ReducedMotionTest, JellyfishSwimSlowerAndTheirBellsHoldStill) {
    // Both normal measurements come before SetReduced, which changes a setting shared by the whole
    // program.
    const float normal = SwumIn(5.0);
    const auto [lo, hi] = BellWidthRange(2.0);
    ASSERT_GT(normal, 0.5f);
    ASSERT_GT(hi - lo, 0.1f) << "a normal bell pulses";

    engine::Motion::SetReduced(true);
    EXPECT_NEAR(SwumIn(5.0), normal * engine::Motion::ReducedDriftScale, 0.01f);
    const auto [rlo, rhi] = BellWidthRange(2.0);
    // Exact equality on purpose: all 100 samples must be the same float, not merely close.
    EXPECT_EQ(rlo, rhi) << "no pulse under reduced motion";
    EXPECT_LE(engine::Motion::FadeSeconds(0.25f), engine::Motion::ReducedMaxFadeSeconds);
    EXPECT_EQ(engine::Motion::FadeSeconds(0.1f), 0.1f) << "short fades stay as they are";
}

TEST_F(ReducedMotionTest, ThePlayersChoiceWinsOverTheDesktopsHintAndIsKept) {
    TestSupport::TempDir dir;
    {
        // The block ends this object before the same path is opened again, so the second half
        // reads what was stored.
        engine::Preferences prefs(dir / "prefs.db");
        ViewingSettings viewing;
        viewing.Load(prefs);
        EXPECT_FALSE(viewing.ReducedMotion());
        viewing.SetDesktopHint(true);
        EXPECT_TRUE(engine::Motion::Reduced()) << "no choice made: the desktop's hint";
        // Choosing false differs from never choosing: the hint is still true here, yet motion is
        // no longer reduced.
        viewing.SetReducedMotion(false, &prefs);
        EXPECT_FALSE(engine::Motion::Reduced());
        viewing.SetSleepMinutes(60, &prefs);
        // Steps from 60 to the next choice, 90, which is the value expected after reopening.
        viewing.SetSleepMinutes(ViewingSettings::NextSleepChoice(60), &prefs);
        EXPECT_EQ(viewing.SleepMinutes(), 90);
        EXPECT_EQ(ViewingSettings::NextSleepChoice(90), 0) << "after the last choice: off";
    }
    engine::Preferences prefs(dir / "prefs.db");
    ViewingSettings next;
    // The hint comes before Load here and after it above; the player's choice must win either way.
    next.SetDesktopHint(true);
    next.Load(prefs);
    EXPECT_FALSE(next.ReducedMotion()) << "the stored choice, not the hint";
    EXPECT_EQ(next.SleepMinutes(), 90);

    prefs.SetInt(ViewingSettings::SleepTimerKey, 7);            // not a choice
    prefs.SetString(ViewingSettings::ReducedMotionKey, "yes");  // another type
    // No hint is given, so unusable stored values show up as the plain defaults, 0 and false.
    ViewingSettings odd;
    odd.Load(prefs);
    EXPECT_EQ(odd.SleepMinutes(), 0);
    EXPECT_FALSE(odd.ReducedMotion());
}

}  // namespace
