/*
 * Drives Homing and the jellyfish state machine through simulated frames and checks where they end
 * up. A test puts an object in the scene with one of the helpers, advances time with Frame or Run,
 * then reads the transform, the homing target or the controller state. Both helpers store their
 * new object in the shared fish pointer, so it refers to the latest one made. The controller moves
 * between states as frames run, which is why some tests count single frames between checks.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/game/tank/TankFixture.h"

using Aquarium::Domain::Homing;
using Aquarium::Domain::JellyfishController;
using State = JellyfishController::State;

namespace {

class MotionTest : public TankTest::TankFixture {
protected:
    // A fish at `at` facing +z, with a target object at `target`, homing started.
    Homing* StartHoming(glm::vec3 at, glm::vec3 target, float playSpeed = 1.0f) {
        fish = engine::GameObject::Create("Fish");
        fish->GetTransform().SetPosition(at);
        auto* homing = fish->AddComponent<Homing>();
        // Set before Initialize, so that the scaled speeds are in place when the helper returns:
        // 0.2 units and 2 degrees a second, times the play speed.
        homing->_playSpeed = playSpeed;
        auto* t = engine::GameObject::Create("Target");
        t->GetTransform().SetPosition(target);
        homing->Initialize(fish->GetTransform(), t->GetTransform(), 123.0f);
        return homing;
    }
    // A jellyfish from the species-1 template at `at`, initialised as the population does.
    JellyfishController* MakeJellyfish(glm::vec3 at) {
        auto tpl = engine::Resources::LoadTemplate("Jellyfish/TestJelly1");
        fish = tpl->Instantiate(at, glm::quat(1, 0, 0, 0), nullptr);
        auto* c = fish->GetComponent<JellyfishController>();
        c->Initialize(1, 1, 1);
        return c;
    }
    static float SqrLength(glm::vec3 v) { return glm::dot(v, v); }

    engine::GameObject* fish = nullptr;
};

TEST_F(MotionTest, HomingTurnsTwoDegreesASecondAndSwimsOnlyWhenNearlyFacingTheTarget) {
    Homing* homing = StartHoming({0, 0, 0}, {20, 0, 0});  // 90 degrees to the right
    EXPECT_FLOAT_EQ(homing->_speed, 0.2f);
    EXPECT_FLOAT_EQ(homing->_rotSpeed, 2.0f);
    EXPECT_EQ(homing->TargetPosition(), glm::vec3(20, 0, 0));

    Run(10.0, 0.1f);
    // The reading is one frame's turn short of the full 20 degrees: 99 frames of 0.2 degrees make
    // 19.8, leaving 70.2. The tolerance of 0.05 is finer than one such turn, so a frame more or
    // less would fail.
    EXPECT_NEAR(homing->AngleDiff(), 90.0f - 2.0f * 9.9f, 0.05f);
    EXPECT_EQ(fish->GetTransform().Position(), glm::vec3(0.0f)) << "only turning while more than 3 degrees off";

    // It starts to move once within 3 degrees: (90 - 3) / 2 = 43.5 s.
    double movedAt = -1;
    // Allows 40 more seconds on top of the 10 already run; if the fish stays put, movedAt remains
    // -1 and the check after the loop fails. Comparing exactly with zero works because a turning
    // fish doesn't shift at all.
    for (int i = 0; i < 400 && movedAt < 0; ++i) {
        Frame(0.1f);
        if (fish->GetTransform().Position() != glm::vec3(0.0f)) movedAt = rt.GameTime();
    }
    // (90 - 3) / 2 s of turning, give or take the frame in which the angle crosses 3 degrees.
    EXPECT_NEAR(movedAt, 43.5, 0.25);
    glm::vec3 p0 = fish->GetTransform().Position();
    Run(5.0, 0.1f);
    EXPECT_NEAR(glm::length(fish->GetTransform().Position() - p0), 1.0f, 0.01f) << "0.2 units per second";
    EXPECT_FALSE(homing->IsArrived());
    // About 43.5 s of turning plus 5 s of swimming give 48.5.
    EXPECT_GT(homing->ElapsedTime(), 48.0f);
}

TEST_F(MotionTest, PlaySpeedScalesBothSpeedsAndATargetWithinReachArrivesAtOnce) {
    Homing* fast = StartHoming({0, 0, 0}, {0, 0, 5}, 5.0f);
    EXPECT_FLOAT_EQ(fast->_speed, 1.0f);
    EXPECT_FLOAT_EQ(fast->_rotSpeed, 10.0f);
    Frame(0.5f);
    EXPECT_NEAR(fish->GetTransform().Position().z, 0.5f, 1e-5);

    Homing* near = StartHoming({0, 0, 0}, {0, 0, 0.3f});
    // 0.3 squared is 0.09, inside the limit from the start, yet arrival isn't reported until a
    // frame has run.
    EXPECT_FALSE(near->IsArrived());
    Frame(0.02f);
    EXPECT_TRUE(near->IsArrived()) << "squared distance 0.0841 is within 0.1";
    glm::vec3 p = fish->GetTransform().Position();
    Frame(0.02f);
    EXPECT_EQ(fish->GetTransform().Position(), p) << "an arrived homing stays put";

    Homing* disabled = StartHoming({0, 0, 0}, {0, 0, 5});
    disabled->Enable(false);
    Run(1.0);
    EXPECT_EQ(fish->GetTransform().Position(), glm::vec3(0.0f));
}

TEST_F(MotionTest, WanderTargetsLieOnTheShellAroundTheCentre) {
    JellyfishController* c = MakeJellyfish({0, 0, 0});
    ASSERT_NE(c->TargetMarker(), nullptr);
    EXPECT_EQ(c->TargetMarker()->GetTransform().Parent(), nullptr) << "the marker is not a child";
    std::vector<glm::vec3> targets;
    // Allows 2000 s of simulated time to collect four targets; one is recorded when it differs
    // from the last. The assertion inside leaves the test as soon as the state is wrong.
    for (int i = 0; i < 20000 && targets.size() < 4; ++i) {
        Frame(0.1f);
        ASSERT_NE(c->CurrentState(), State::MovingToCenter) << "never strays 9 units from the centre";
        glm::vec3 t = fish->GetComponent<Homing>()->TargetPosition();
        if (targets.empty() || targets.back() != t) targets.push_back(t);
    }
    ASSERT_EQ(targets.size(), 4u) << "arrives and picks again";
    for (glm::vec3 t : targets) {
        EXPECT_GE(glm::length(t), 1.0f - 1e-4f);
        EXPECT_LE(glm::length(t), 4.0f + 1e-4f);
    }
}

TEST_F(MotionTest, AJellyfishTenUnitsOutIsCalledBackIntoTheCentralCube) {
    JellyfishController* c = MakeJellyfish({10, 0, 0});
    EXPECT_EQ(c->CurrentState(), State::DicedeDirection);
    Frame();
    EXPECT_EQ(c->CurrentState(), State::Moving);
    // The first frame chose a direction; the distance of 10, beyond the limit of 9, is acted on in
    // this second one, when the state is already Moving.
    Frame();
    ASSERT_EQ(c->CurrentState(), State::MovingToCenter);
    glm::vec3 back = c->RandomCenterPosition();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(back[axis], -5.0f);
        EXPECT_LE(back[axis], 5.0f);
    }
    EXPECT_EQ(c->TargetMarker()->GetTransform().Position(), back);
    EXPECT_EQ(fish->GetComponent<Homing>()->TargetPosition(), back);
}

TEST_F(MotionTest, TouchingAWallSendsTheJellyfishBackWhateverItWasDoing) {
    JellyfishController* c = MakeJellyfish({0, 0, 0});
    // At the origin the 0.3 sphere is well clear of both boxes, whose near faces are 2.5 units
    // away. The boxes stand 3 units out, inside the 9-unit limit, so a return to the centre must
    // come from the contact and not from the distance.
    fish->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* rock = engine::GameObject::Create("Rock");
    rock->GetTransform().SetPosition({0, 3, 0});
    rock->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* wall = engine::GameObject::Create("Wall");
    wall->SetTag("Wall");
    wall->GetTransform().SetPosition({0, -3, 0});
    wall->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    Frame();
    ASSERT_EQ(c->CurrentState(), State::Moving);

    fish->GetTransform().SetPosition({0, 3, 0});
    Frame();
    EXPECT_EQ(c->CurrentState(), State::Moving) << "an untagged object is no wall";

    fish->GetTransform().SetPosition({0, -3, 0});
    Frame();
    EXPECT_EQ(c->CurrentState(), State::MovingToCenter);
    EXPECT_EQ(fish->GetComponent<Homing>()->TargetPosition(), c->RandomCenterPosition());
}

TEST_F(MotionTest, HiddenJellyfishStandStillAndGoOnWhereTheyLeftOff) {
    JellyfishController* c = MakeJellyfish({0, 0, 0});
    Run(60.0, 0.1f);
    fish->SetActive(false);
    glm::vec3 p = fish->GetTransform().Position();
    State s = c->CurrentState();
    Run(10.0, 0.1f);
    EXPECT_EQ(fish->GetTransform().Position(), p);
    EXPECT_EQ(c->CurrentState(), s);
    fish->SetActive(true);
    Run(30.0, 0.1f);
    // 81 is 9 squared, the distance beyond which a jellyfish is called back.
    EXPECT_LT(SqrLength(fish->GetTransform().Position()), 81.0f) << "wanders within the tank";
}

TEST_F(MotionTest, InitializeTurnsTheJellyfishToARandomAttitude) {
    JellyfishController* c = MakeJellyfish({0, 0, 0});
    EXPECT_EQ(c->JellyfishId(), 1);
    EXPECT_EQ(c->CreateIndex(), 1);
    // The attitude is random, so this check rests on the draw not landing almost on the identity
    // rotation.
    EXPECT_GT(engine::Mathf::Angle(fish->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.5f);
}

}  // namespace
