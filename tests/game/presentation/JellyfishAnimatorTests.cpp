// The swimming pulse: the contraction curve, cross-fades into a state at a phase, blends between
// states, and jellyfish that start out of step; and the bell's attitude against the heading.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "game/domain/IAnimationController.h"
#include "game/presentation/JellyfishAnimator.h"
#include "tests/support/LogCapture.h"

using Aquarium::Presentation::JellyfishAnimator;
using Aquarium::Presentation::JellyfishSwimState;

namespace {

class JellyfishAnimatorTest : public testing::Test {
protected:
    JellyfishAnimatorTest() { rt.Scenes().CreateScene("Animator"); }

    struct Rig {
        engine::GameObject* root;
        engine::GameObject* bell;
        engine::GameObject* tentacles;
        JellyfishAnimator* animator;
    };
    // Sets what the tests compute with and leaves the rest at its defaults. A squeeze of 0.2
    // narrows the bell from width 1 to 0.8 at the peak.
    static JellyfishSwimState Swim(const char* name, float period, float squeeze) {
        JellyfishSwimState s;
        s.name = name;
        s.period = period;
        s.bellSqueeze = squeeze;
        return s;
    }
    // A jellyfish-shaped rig: body, bell and a tentacle part, with states "swim" (2 s) and "rest" (4 s).
    Rig MakeRig() {
        Rig r{};
        r.root = engine::GameObject::Create("Jelly");
        auto* body = engine::GameObject::Create("Body", &r.root->GetTransform());
        r.bell = engine::GameObject::Create("Bell", &body->GetTransform());
        r.tentacles = engine::GameObject::Create("Tentacles", &body->GetTransform());
        r.animator = r.root->AddComponent<JellyfishAnimator>();
        // The first state added is the one that plays without any cross-fade, so the order of
        // these two calls matters.
        r.animator->AddState(Swim("swim", 2.0f, 0.2f));
        r.animator->AddState(Swim("rest", 4.0f, 0.05f));
        r.animator->SetBody(body);
        r.animator->SetBell(r.bell);
        // The part runs a quarter of a cycle behind the bell, which is half a second in "swim".
        // The sway test counts on this value.
        r.animator->AddTrailingPart(r.tentacles, 0.25f, 0.0f);
        return r;
    }
    void Run(double seconds, float dt = 0.02f) {
        // Rounds to the nearest frame, so that 0.5 s at 0.02 s gives 25 steps even if the division
        // falls just short.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) rt.Step(dt);
    }
    // The bell's horizontal scale serves as the measure of the pose: 1 when relaxed, smaller the
    // more it is contracted.
    static float Width(const Rig& r) { return r.bell->GetTransform().LocalScale().x; }

    TestSupport::LogCapture log;
    engine::Runtime rt;
};

TEST(JellyfishPulse, ContractsQuicklyToItsPeakAndRelaxesSmoothlyBackToRest) {
    struct Case {
        float t, expected;
    };
    const float share = 0.35f;
    // The rise takes 0.35 of the cycle and is half done at 0.175; the fall takes the other 0.65
    // and is half done at 0.675. Times outside the cycle wrap, so 1.35 and -0.65 both mean the
    // peak at 0.35.
    const Case cases[] = {{0.0f, 0.0f}, {share, 1.0f}, {share / 2, 0.5f}, {share + (1 - share) / 2, 0.5f},
                          {1.0f, 0.0f}, {1.35f, 1.0f}, {-0.65f, 1.0f}};
    for (const Case& c : cases) EXPECT_NEAR(JellyfishAnimator::Contraction(c.t, share), c.expected, 1e-5f) << c.t;
    // Below every value of the curve, so the first comparison passes.
    float previous = -1.0f;
    for (int i = 0; i <= 35; ++i) {
        const float value = JellyfishAnimator::Contraction(i / 100.0f, share);
        EXPECT_GE(value, previous) << "contracting";
        previous = value;
    }
    // Starts again at the peak, where the loop above ended, so previous already holds the right
    // value. The small allowance is for rounding.
    for (int i = 35; i <= 100; ++i) {
        const float value = JellyfishAnimator::Contraction(i / 100.0f, share);
        EXPECT_LE(value, previous + 1e-6f) << "relaxing";
        previous = value;
    }
}

TEST_F(JellyfishAnimatorTest, TheDefaultStatePlaysByItselfAndSuccessiveJellyfishStartOutOfStep) {
    Rig a = MakeRig();
    Rig b = MakeRig();
    Rig c = MakeRig();
    for (const Rig* r : {&a, &b, &c}) EXPECT_EQ(r->animator->CurrentStateName(), "swim");
    // Spread over the cycle, so a tank of species that nobody cross-fades still does not pulse together.
    const float pa = a.animator->NormalizedTime(), pb = b.animator->NormalizedTime(), pc = c.animator->NormalizedTime();
    // Distance around the cycle, not along a line: 0.95 and 0.05 are 0.9 apart by subtraction, but
    // only 0.1 apart in the pulse.
    const auto apart = [](float x, float y) { return std::min(std::abs(x - y), 1.0f - std::abs(x - y)); };
    EXPECT_GT(apart(pa, pb), 0.2f);
    EXPECT_GT(apart(pb, pc), 0.2f);
    // The first and the third are compared too, because phases that merely alternated between two
    // values would pass the other two checks.
    EXPECT_GT(apart(pa, pc), 0.2f);
}

TEST_F(JellyfishAnimatorTest, CrossFadeStartsTheStateAtTheOffsetAndDifferentOffsetsStayApart) {
    Rig a = MakeRig();
    Rig b = MakeRig();
    Aquarium::Domain::IAnimationController& ia = *a.animator;  // as JellyfishController sees it
    // The arguments after the name are the fade time in seconds, the layer and the phase to start
    // at. A fade time of 0 switches at once, without a blend.
    ia.CrossFade("swim", 0.0f, 0, 0.0f);
    b.animator->CrossFade("swim", 0.0f, 0, 0.35f);
    EXPECT_EQ(a.animator->NormalizedTime(), 0.0f);
    EXPECT_NEAR(b.animator->NormalizedTime(), 0.35f, 1e-6f);
    // The pose follows at once: relaxed at 0, fully contracted at the peak (0.35 of the cycle).
    EXPECT_FLOAT_EQ(Width(a), 1.0f);
    EXPECT_NEAR(Width(b), 0.8f, 1e-5f);
    EXPECT_FALSE(a.animator->IsInTransition());

    // Half a second is a quarter of the 2 s cycle, so the phases move from 0 to 0.25 and from 0.35
    // to 0.6.
    Run(0.5);
    EXPECT_NEAR(a.animator->NormalizedTime(), 0.25f, 1e-4f);
    EXPECT_NEAR(b.animator->NormalizedTime(), 0.6f, 1e-4f);
    EXPECT_GT(std::abs(Width(a) - Width(b)), 0.02f) << "the two pulse out of step";
    // A whole cycle later each is back at its own phase.
    Run(2.0);
    EXPECT_NEAR(a.animator->NormalizedTime(), 0.25f, 1e-3f);
    EXPECT_NEAR(b.animator->NormalizedTime(), 0.6f, 1e-3f);

    // Offsets wrap into the cycle.
    b.animator->CrossFade("swim", 0.0f, 0, 1.25f);
    EXPECT_NEAR(b.animator->NormalizedTime(), 0.25f, 1e-6f);
}

TEST_F(JellyfishAnimatorTest, ACrossFadeBlendsFromTheOldPoseAndEndsInTheNewState) {
    Rig r = MakeRig();
    Rig reference = MakeRig();
    // Starts from the narrowest pose, width 0.8. "rest" never gets narrower than 0.95, so a jump
    // into the new state would be plain to see.
    r.animator->CrossFade("swim", 0.0f, 0, 0.35f);  // fully contracted
    const float before = Width(r);
    r.animator->CrossFade("rest", 1.0f, 0, 0.1f);
    // The new state counts as the current one from the moment the fade begins, while the pose
    // still comes from the old one.
    EXPECT_EQ(r.animator->CurrentStateName(), "rest");
    EXPECT_TRUE(r.animator->IsInTransition());
    EXPECT_EQ(Width(r), before) << "no jump when the fade begins";

    rt.Step(0.02f);
    EXPECT_NEAR(Width(r), before, 0.02f) << "the old pose still dominates";
    // 0.52 s into the one-second fade here; the next half second takes it to 1.02 s, just past the
    // end.
    Run(0.5);
    EXPECT_TRUE(r.animator->IsInTransition());
    Run(0.5);
    EXPECT_FALSE(r.animator->IsInTransition());
    // Now exactly the new state at its phase: 0.1 + 1.02 s / 4 s.
    const float phase = 0.1f + 1.02f / 4.0f;
    EXPECT_NEAR(r.animator->NormalizedTime(), phase, 1e-3f);
    // The second jellyfish goes straight to the same phase, about 0.355, and shows the unblended
    // pose. A remainder of "swim" in the first would make the two differ.
    reference.animator->CrossFade("rest", 0.0f, 0, phase);
    EXPECT_NEAR(Width(r), Width(reference), 1e-3f);
    EXPECT_NEAR(r.tentacles->GetTransform().LocalScale().y, reference.tentacles->GetTransform().LocalScale().y, 1e-3f);
}

TEST_F(JellyfishAnimatorTest, TheTentaclesFollowTheBellLateAndSway) {
    Rig r = MakeRig();
    r.animator->CrossFade("swim", 0.0f, 0, 0.0f);
    // Starting values that the first frame will replace: no bell is as wide as 2, and no tentacle
    // as short as 0.
    float bellPeakAt = -1, tentaclePeakAt = -1, narrowest = 2, longest = 0;
    glm::quat first = r.tentacles->GetTransform().LocalRotation();
    float largestTurn = 0;
    // 100 steps of 0.02 s are one whole cycle of "swim", so each peak is passed once. i starts at
    // 1 because the pose is read after the step.
    for (int i = 1; i <= 100; ++i) {
        rt.Step(0.02f);
        if (Width(r) < narrowest) narrowest = Width(r), bellPeakAt = i * 0.02f;
        const float length = r.tentacles->GetTransform().LocalScale().y;
        if (length > longest) longest = length, tentaclePeakAt = i * 0.02f;
        // The angle between the pose at the start of the cycle and the present one, whatever axis
        // the part turns about.
        const float turn = glm::degrees(glm::angle(glm::inverse(first) * r.tentacles->GetTransform().LocalRotation()));
        largestTurn = std::max(largestTurn, turn);
    }
    EXPECT_NEAR(bellPeakAt, 0.7f, 0.03f) << "0.35 of a 2 s cycle";
    // The bell peaks at 0.7 s, and a quarter of 2 s later makes 1.2 s.
    EXPECT_NEAR(tentaclePeakAt, 1.2f, 0.03f) << "a quarter cycle later";
    EXPECT_GT(longest, 1.05f);
    EXPECT_GT(largestTurn, 3.0f);
    EXPECT_LT(largestTurn, 15.0f) << "a gentle sway";
}

TEST(JellyfishAttitude, TheBellLeansIntoTheWayAcrossTheViewButStaysUprightWhenSinkingOrFacingTheCamera) {
    const float max = JellyfishAnimator::MaxTiltDegrees;
    const glm::vec3 view{0, 0, 1};  // a camera looking along +Z
    struct Case {
        const char* what;
        glm::vec3 heading, view;
        float minTilt, maxTilt;  // degrees from straight up
    };
    const Case cases[] = {
        {"rising", {0, 1, 0}, view, 0, 0.01f},
        {"sinking", {0, -1, 0}, view, 0, 0.01f},
        {"no heading", {0, 0, 0}, view, 0, 0.01f},
        {"across the view", {1, 0, 0}, view, max - 0.01f, max + 0.01f},
        {"towards the camera", {0, 0, -1}, view, 0, 0.25f * max},
        {"away from the camera", {0, 0, 1}, view, 0, 0.25f * max},
        {"rising across", {1, 1, 0}, view, 0.6f * max, 0.8f * max},
        {"sinking across", {1, -1, 0}, view, 0.2f * max, 0.5f * max},
        {"no camera, any horizontal way", {0, 0, 1}, {}, max - 0.01f, max + 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 axis = JellyfishAnimator::BellAxis(c.heading, c.view);
        // The tilt is taken from axis.y alone, which is right only for a vector of length 1.
        EXPECT_NEAR(glm::length(axis), 1.0f, 1e-5f);
        // Rounding can leave y slightly above 1, for which acos gives no number.
        const float tilt = glm::degrees(std::acos(std::clamp(axis.y, -1.0f, 1.0f)));
        EXPECT_GE(tilt, c.minTilt);
        EXPECT_LE(tilt, c.maxTilt);
        // Whatever lean there is points the horizontal way of the heading.
        const glm::vec3 lean{axis.x, 0, axis.z}, way{c.heading.x, 0, c.heading.z};
        // An axis that is nearly upright has no meaningful direction. When rising or sinking
        // straight, the horizontal way is zero and the product could not be above 0.
        if (tilt > 0.5f) {
            EXPECT_GT(glm::dot(lean, way), 0.0f);
        }
    }
}

TEST_F(JellyfishAnimatorTest, TheBodyTakesTheBellAxisLateAndTheJellyfishItselfIsLeftAsItIs) {
    Rig r = MakeRig();
    engine::Transform& root = r.root->GetTransform();
    // The bell's parent is the body, the part that the animator tilts; the root above it belongs
    // to whatever moves the jellyfish.
    engine::Transform& body = r.bell->GetTransform().Parent()->GetGameObject().GetTransform();
    root.SetRotation(engine::Mathf::LookRotation({1, 0, 0}));
    // A single frame is enough for the first attitude: the body takes it at once, and only later
    // turns lag behind.
    rt.Step(0.02f);
    // An empty view stands for no camera, as in this scene, so the bell leans fully into any
    // horizontal way.
    const glm::vec3 first = JellyfishAnimator::BellAxis({1, 0, 0}, {});
    EXPECT_GT(glm::dot(body.Up(), first), 0.9999f);
    // Turned the other way: after one time constant about two thirds of the swing is done.
    const glm::quat heading = engine::Mathf::LookRotation({-1, 0, 0});
    root.SetRotation(heading);
    const glm::vec3 second = JellyfishAnimator::BellAxis({-1, 0, 0}, {});
    const float swing = std::acos(glm::dot(first, second));
    Run(JellyfishAnimator::TurnLagSeconds);
    const float left = std::acos(std::clamp(glm::dot(body.Up(), second), -1.0f, 1.0f));
    // A lag of this kind leaves 1/e of the swing, about 0.37, after one time constant. The margin
    // allows for the whole frames in which the time is stepped.
    EXPECT_NEAR(left / swing, std::exp(-1.0f), 0.06f);
    Run(3.0);
    EXPECT_GT(glm::dot(body.Up(), second), 0.9999f);
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    EXPECT_GT(std::abs(glm::dot(root.Rotation(), heading)), 0.99999f) << "the animator does not turn the mover";
}

TEST_F(JellyfishAnimatorTest, UnknownStatesAndLayersAreLoggedAndChangeNothing) {
    Rig r = MakeRig();
    // Both refused calls below ask for phase 0.7, and no frame runs between here and the checks,
    // so a phase still at 0.2 shows that neither had any effect.
    r.animator->CrossFade("swim", 0.0f, 0, 0.2f);
    r.animator->CrossFade("swim_fast", 0.0f, 0, 0.7f);
    EXPECT_TRUE(log.HasContaining("no state \"swim_fast\""));
    // "rest" is a known state, so only the layer can be the reason for refusing this call.
    r.animator->CrossFade("rest", 0.0f, 1, 0.7f);
    EXPECT_TRUE(log.HasContaining("no layer 1"));
    EXPECT_EQ(r.animator->CurrentStateName(), "swim");
    EXPECT_NEAR(r.animator->NormalizedTime(), 0.2f, 1e-6f);

    // Without states there is nothing to play, and nothing breaks.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<JellyfishAnimator>();
    Run(0.1);
    EXPECT_EQ(bare->CurrentStateName(), "");
}

}  // namespace
