// Contact-begin events, overlap tests between shapes, raycasts and the light rigid body.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactTests.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Writes every contact event of its object as "<kind>:<other object's name>".
struct ContactLog : engine::Component {
    std::vector<std::string> events;
    engine::Collision last;
    // Optional hook, run for collisions but not for triggers.
    std::function<void(const engine::Collision&)> onEnter;

protected:
    void OnCollisionEnter(const engine::Collision& c) override {
        events.push_back("collision:" + c.gameObject->Name());
        last = c;
        // Called last, so the event is already in the list when the handler destroys objects.
        if (onEnter) onEnter(c);
    }
    void OnTriggerEnter(const engine::Collision& c) override {
        events.push_back("trigger:" + c.gameObject->Name());
        last = c;
    }
};

// Objects from Wall and Ball have no rigid body: tests move them by setting positions, and the
// world finds the contacts at the next step.
struct PhysicsTest : testing::Test {
    engine::Runtime rt;
    void SetUp() override { rt.Scenes().CreateScene("Test"); }

    // The size is the full extent, not half: size 1 at x=5 reaches from 4.5 to 5.5.
    engine::GameObject* Wall(const std::string& name, glm::vec3 pos, glm::vec3 size) {
        auto* go = engine::GameObject::Create(name);
        go->SetTag("Wall");
        go->GetTransform().SetPosition(pos);
        go->AddComponent<engine::BoxCollider>(size);
        go->AddComponent<ContactLog>();
        return go;
    }
    engine::GameObject* Ball(const std::string& name, glm::vec3 pos, float radius = 0.5f) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(pos);
        go->AddComponent<engine::SphereCollider>(radius);
        go->AddComponent<ContactLog>();
        return go;
    }
    // Gives the live list and not a copy. The object must carry a ContactLog, which Wall and Ball
    // add.
    static std::vector<std::string>& Events(engine::GameObject* go) { return go->GetComponent<ContactLog>()->events; }
    // Each frame lasts exactly one fixed step, so n counts physics steps.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) rt.Step(engine::Runtime::FixedDeltaTime);
    }
};

}  // namespace

// A begin belongs to the change from apart to touching, not to the touching itself, so staying in
// contact adds no event however many steps run.
TEST_F(PhysicsTest, ContactBeginFiresOnceOnBothSidesAndAgainAfterSeparation) {
    auto* wall = Wall("Wall", {5, 0, 0}, {1, 10, 10});
    auto* jelly = Ball("jellyfish1", {0, 0, 0});
    Steps(3);
    EXPECT_TRUE(Events(jelly).empty());

    jelly->GetTransform().SetPosition({4.2f, 0, 0});  // sphere reaches into the wall's face at x=4.5
    // Five steps in contact, yet one event on each side is expected.
    Steps(5);
    EXPECT_EQ(Events(jelly), (std::vector<std::string>{"collision:Wall"}));
    EXPECT_EQ(Events(wall), (std::vector<std::string>{"collision:jellyfish1"}));
    const engine::Collision& hit = jelly->GetComponent<ContactLog>()->last;
    EXPECT_TRUE(hit.gameObject->CompareTag("Wall"));
    // The sphere reaches x=4.7, but the contact point lies on the wall's face.
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);  // from the wall towards the jellyfish

    jelly->GetTransform().SetPosition({4.3f, 0.1f, 0});  // moves but stays in contact
    Steps(3);
    EXPECT_EQ(Events(jelly).size(), 1u);

    jelly->GetTransform().SetPosition({0, 0, 0});
    // The world has to step while the two are apart. If the ball were moved away and back between
    // two steps, the world would see unbroken contact and report nothing.
    Steps(2);
    jelly->GetTransform().SetPosition({4.4f, 0, 0});
    Steps(2);
    EXPECT_EQ(Events(jelly), (std::vector<std::string>{"collision:Wall", "collision:Wall"}));
    EXPECT_EQ(engine::PhysicsWorld::Current().ContactCount(), 1u);
}

// A spans x from -1 to 1 and B from 0.5 to 2.5, so they overlap from the first step on.
TEST_F(PhysicsTest, TriggersReportTriggerEnterToBothAndStaticSceneryReportsNothing) {
    auto* a = Wall("A", {0, 0, 0}, {2, 2, 2});
    auto* b = Wall("B", {1.5f, 0, 0}, {2, 2, 2});  // overlaps A from the start, neither moves
    Steps(5);
    // Freshly placed overlapping colliders do begin once; then nothing more while they stay put.
    EXPECT_EQ(Events(a), (std::vector<std::string>{"collision:B"}));
    Steps(5);
    EXPECT_EQ(Events(a).size(), 1u);

    auto* zone = Ball("Zone", {10, 0, 0}, 1.0f);
    // Set before the first step, so the pair is known as a trigger pair from its first contact.
    // One trigger is enough: Food is an ordinary collider, and still both sides get the trigger
    // event.
    zone->GetComponent<engine::SphereCollider>()->SetTrigger(true);
    auto* food = Ball("Food", {10.5f, 0, 0}, 0.1f);
    Steps(1);
    EXPECT_EQ(Events(zone), (std::vector<std::string>{"trigger:Food"}));
    EXPECT_EQ(Events(food), (std::vector<std::string>{"trigger:Zone"}));
    // Checked after all steps, so it also shows that B got its side of the first contact and
    // nothing since.
    EXPECT_EQ(Events(b), (std::vector<std::string>{"collision:A"}));
}

// The ball reaches down to x=0.7 and the box ends at 1, so they touch without any movement. Only
// the active state changes here.
TEST_F(PhysicsTest, DeactivatedObjectsLeaveContactsAndBeginAgainWhenShown) {
    Wall("Wall", {0, 0, 0}, {2, 2, 2});
    auto* jelly = Ball("jelly", {1.2f, 0, 0});
    Steps(1);
    ASSERT_EQ(Events(jelly).size(), 1u);
    jelly->SetActive(false);
    // The steps while hidden drop the pair, which is why showing the ball at the same place counts
    // as a new begin.
    Steps(2);
    EXPECT_EQ(engine::PhysicsWorld::Current().ContactCount(), 0u);
    jelly->SetActive(true);
    Steps(1);
    EXPECT_EQ(Events(jelly).size(), 2u);
}

// Both balls touch the wall in the same step, so colliders vanish while the events of that step
// are still being handed out.
TEST_F(PhysicsTest, AHandlerThatDestroysTheOtherObjectIsSafe) {
    auto* wall = Wall("Wall", {0, 0, 0}, {2, 2, 2});
    auto* a = Ball("a", {1.2f, 0, 0});
    auto* b = Ball("b", {-1.2f, 0, 0});
    wall->GetComponent<ContactLog>()->onEnter = [](const engine::Collision& c) {
        engine::Object::DestroyImmediate(c.gameObject);
    };
    Steps(1);
    // Destroying the first ball must not swallow the event for the second one.
    EXPECT_EQ(Events(wall).size(), 2u);
    // Only the wall's own collider is left; those of the destroyed balls have left the world.
    EXPECT_EQ(engine::PhysicsWorld::Current().Colliders().size(), 1u);
    (void)a;
    (void)b;
}

// Calls the shape tests directly, without a world. The cases sit close to the border between
// touching and apart, where a simpler test would give the wrong answer.
TEST(ContactTests, OverlapCases) {
    using namespace engine::ContactTests;
    engine::WorldBox unit;  // 1x1x1 at the origin
    engine::WorldBox rotated = unit;
    glm::quat q = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    for (int i = 0; i < 3; ++i) rotated.axes[i] = q * unit.axes[i];
    // Along the diagonal the centre lies at 1.15 * 1.414 = 1.63, and the turned box reaches back
    // 0.5 to 1.13. The corner of the unit box lies at 0.71, so a gap remains.
    rotated.center = {1.15f, 1.15f, 0};  // corner regions of the AABBs overlap, the boxes do not

    struct Case {
        const char* name;
        bool expected;
        bool actual;
    };
    // Touching counts as contact: radii 1 and 1 at distance 2.0 is a hit. The sphere near the
    // corner is 0.4 away on both axes, which makes 0.57 in a straight line and more than its
    // radius of 0.5.
    std::vector<Case> cases = {
        {"spheres apart", false, SphereSphere({{0, 0, 0}, 1}, {{2.01f, 0, 0}, 1}).has_value()},
        {"spheres touching", true, SphereSphere({{0, 0, 0}, 1}, {{2.0f, 0, 0}, 1}).has_value()},
        {"sphere near box corner, outside", false, SphereBox({{0.9f, 0.9f, 0}, 0.5f}, unit).has_value()},
        {"sphere on box face", true, SphereBox({{0.9f, 0, 0}, 0.5f}, unit).has_value()},
        {"sphere inside box", true, SphereBox({{0.1f, 0, 0}, 0.1f}, unit).has_value()},
        {"boxes overlapping", true, BoxBox(unit, engine::WorldBox{{0.9f, 0.2f, 0}}).has_value()},
        {"rotated box off the corner", false, BoxBox(unit, rotated).has_value()},
    };
    // The case above already holds its result, so moving the box now does not alter it. The turned
    // box now reaches back to 0.8 * 1.414 - 0.5 = 0.63, past the corner at 0.71.
    rotated.center = {0.8f, 0.8f, 0};
    cases.push_back({"rotated box touching the corner", true, BoxBox(unit, rotated).has_value()});
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST_F(PhysicsTest, ScaleAndRotationShapeTheColliders) {
    auto* wall = Wall("Wall", {0, 0, 0}, {1, 1, 1});
    wall->GetTransform().SetLocalScale({4, 1, 1});
    wall->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // long side along z
    auto* alongZ = Ball("alongZ", {0, 0, 1.8f}, 0.1f);
    auto* alongX = Ball("alongX", {1.8f, 0, 0}, 0.1f);
    Steps(1);
    EXPECT_EQ(Events(alongZ).size(), 1u);
    EXPECT_TRUE(Events(alongX).empty());
}

// Along z the ray meets the ball "hidden" at 2.5, the box at 4 and the ball "far" at 9. The calls
// then take out one after the other by layer, trigger flag, reach or active state.
TEST_F(PhysicsTest, RaycastFindsTheNearestColliderWithinReach) {
    Ball("far", {0, 0, 10}, 1.0f);
    auto* nearBox = Wall("near", {0, 0, 5}, {2, 2, 2});
    auto* hidden = Ball("hidden", {0, 0, 3}, 0.5f);
    hidden->SetLayer(5);
    hidden->GetComponent<engine::SphereCollider>()->SetTrigger(true);
    Steps(1);

    auto hit = engine::Physics::Raycast({0, 0, 0}, {0, 0, 2});  // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->Name(), "hidden");
    // The distance is in world units, 3 - 0.5 = 2.5, and not in multiples of the direction of
    // length 2.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);

    // The mask has each bit set but that of layer 5, so the ray passes through the ball and goes
    // on to the box.
    hit = engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, engine::Physics::Infinity, ~(1u << 5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, nearBox);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    // The normal points out of the struck face, back towards the start of the ray.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-4f);

    // All layers count again; the last argument leaves out triggers, which removes the same ball
    // by another way.
    hit = engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::Physics::AllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, nearBox);

    // A reach of 2.4 ends just short of the nearest surface at 2.5.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.4f));
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 1, 0}));
    // A direction of zero length gives no hit instead of a division by zero.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 3u);

    // No step follows, so the raycast has to respect the active state at once.
    nearBox->SetActive(false);
    hit = engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::Physics::AllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->Name(), "far");
    EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
}

TEST_F(PhysicsTest, RigidbodyFallsUnderGravityAndKinematicBodiesStay) {
    auto* food = Ball("food", {0, 0, 0}, 0.1f);
    auto* body = food->AddComponent<engine::Rigidbody>();
    auto* pinned = Ball("pinned", {5, 0, 0}, 0.1f)->AddComponent<engine::Rigidbody>();
    pinned->SetKinematic(true);
    Steps(50);  // one second of fixed steps
    EXPECT_NEAR(body->Velocity().y, -9.81f, 1e-3f);
    // The exact fall in one second is 4.905. Adding up 50 steps of 0.02 s misses that by about
    // 0.1, above or below depending on whether velocity or position is updated first, so the
    // tolerance of 0.15 takes both.
    EXPECT_NEAR(food->GetTransform().Position().y, -9.81f * 0.5f, 0.15f);
    EXPECT_EQ(pinned->GetTransform().Position(), glm::vec3(5, 0, 0));
}

// The contact must end even when the pair is no longer compared. If it stayed on record, the
// return would look like unbroken contact and add no event.
TEST_F(PhysicsTest, ABallThatLeavesFarAlongXAndComesBackBeginsAgain) {
    auto* a = Ball("a", {0, 0, 0});
    auto* b = Ball("b", {0.8f, 0, 0});
    Steps(1);
    b->GetTransform().SetPosition({50, 0, 0});  // apart on the sweep axis: the pair is not visited
    Steps(1);
    EXPECT_EQ(engine::PhysicsWorld::Current().ContactCount(), 0u);
    b->GetTransform().SetPosition({0, 0.8f, 0});
    Steps(1);
    EXPECT_EQ(Events(a), (std::vector<std::string>{"collision:b", "collision:b"}));
}

// Checks the world's search for pairs against a plain count over all pairs, which is slow but
// simple enough to rely on.
TEST_F(PhysicsTest, ContactBeginsAmongManyMovingBallsMatchAnAllPairsCount) {
    // Sixty balls jump about a small box (ten of them stay put); every step the begins the world
    // reports must be exactly the pairs that touch now and did not touch in the step before.
    constexpr int Balls = 60;
    constexpr int Moving = 50;
    // The fixed seed repeats the same positions, so a failure can be run again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-4.0f, 4.0f);
    std::vector<engine::GameObject*> balls;
    for (int i = 0; i < Balls; ++i)
        balls.push_back(Ball("b" + std::to_string(i), {coord(rng), coord(rng), coord(rng)}, 0.6f));
    std::vector<std::vector<bool>> touching(Balls, std::vector<bool>(Balls, false));
    std::vector<size_t> expected(Balls, 0);
    for (int step = 0; step < 40; ++step) {
        // Step 0 keeps the positions from the creation, so contacts present from the start are
        // counted as well. Balls 50 to 59 never move; pairs among them may begin only in that
        // step.
        if (step > 0)
            for (int i = 0; i < Moving; ++i) balls[i]->GetTransform().SetPosition({coord(rng), coord(rng), coord(rng)});
        for (int i = 0; i < Balls; ++i)
            for (int j = i + 1; j < Balls; ++j) {
                const glm::vec3 d = balls[i]->GetTransform().Position() - balls[j]->GetTransform().Position();
                // 1.2 is the sum of two radii of 0.6.
                const bool now = glm::length(d) < 1.2f;
                if (now && !touching[i][j]) {
                    ++expected[i];
                    ++expected[j];
                }
                // Stored whether or not the pair touches: a pair that has parted must be able to
                // count as a new begin later.
                touching[i][j] = now;
            }
        // Runs after the count, which used the positions this step is going to see.
        Steps(1);
    }
    size_t total = 0;
    for (int i = 0; i < Balls; ++i) {
        EXPECT_EQ(Events(balls[i]).size(), expected[i]) << "ball " << i;
        total += expected[i];
    }
    // Without enough contacts the comparison would hold for a world that reports nothing.
    EXPECT_GT(total, 100u) << "the case should produce plenty of contacts";
}

// Removing a collider may shift the places of those registered after it. Contacts remembered by
// place would then name other pairs, and the old ones would seem to begin anew.
TEST_F(PhysicsTest, RemovingAColliderKeepsTheOtherPairsTouchingWithoutNewBegins) {
    auto* a = Ball("a", {0, 0, 0});
    auto* gone = Ball("gone", {20, 0, 0});
    Ball("b", {0.8f, 0, 0});
    Ball("c", {-10, 0, 0});
    auto* d = Ball("d", {-10.8f, 0, 0});
    Steps(1);
    // Two pairs, a with b and c with d, each 0.8 apart with radii that add up to 1.
    ASSERT_EQ(engine::PhysicsWorld::Current().ContactCount(), 2u);
    engine::Object::DestroyImmediate(gone);         // registered between the members of both pairs
    a->GetTransform().SetPosition({0.05f, 0, 0});   // moves, still touching b
    d->GetTransform().SetPosition({-10.7f, 0, 0});  // moves, still touching c
    Steps(2);
    EXPECT_EQ(engine::PhysicsWorld::Current().ContactCount(), 2u);
    // One entry from the first step and none since, so the pair was recognised as the same one
    // after the removal.
    EXPECT_EQ(Events(a), (std::vector<std::string>{"collision:b"}));
    EXPECT_EQ(Events(d), (std::vector<std::string>{"collision:c"}));
}
