// The three jellyfish templates: what each one carries, that its parts are shared, that it swims
// bell up, leaning into its way, and reacts to the tank's walls, and what the three look like side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Resources.h"
#include "game/content/JellyfishSpecies.h"
#include "game/content/JellyfishTemplates.h"
#include "game/domain/Homing.h"
#include "game/domain/IAnimationController.h"
#include "game/domain/JellyfishController.h"
#include "game/domain/ShopCatalogueLoader.h"
#include "game/presentation/JellyfishAnimator.h"
#include "game/presentation/JellyfishLod.h"
#include "game/presentation/JellyfishStrands.h"
#include "tests/support/LogCapture.h"

using Aquarium::Domain::Homing;
using Aquarium::Domain::JellyfishController;
using Aquarium::Presentation::JellyfishAnimator;

namespace {

// Builds jellyfish from the registered templates, steps the engine by fixed amounts of time and
// measures what results: components, transforms, bent meshes and, in the second half, rendered
// pixels. The first fixture works on a bare runtime; the second shares one headless platform among
// its tests, draws a tank and compares frames with a picture of the same tank left empty. Many
// tests switch off Homing or the controller so that the motion they cause themselves is the one
// they measure. The order of these names matters, because other tables and the picture's columns
// are matched to it by index.
const char* const Species[] = {"Jellyfish1", "Jellyfish2", "Jellyfish3"};

// Gives each test a fresh runtime with one scene and the templates registered, and no renderer.
// Meshes and transforms can be read here, but nothing is drawn.
class JellyfishTemplateTest : public testing::Test {
protected:
    // The fixed seed makes the random draws repeat from run to run. Registering the templates
    // comes before the test body because Make finds them by their path.
    JellyfishTemplateTest() {
        engine::Random::Seed(7);
        rt.Scenes().CreateScene("Aquarium/Scenes/Game");
        Aquarium::Content::RegisterJellyfishTemplates();
    }

    // Returns nullptr when no template is registered under the name, so a test can report that
    // itself. The default rotation is the identity, written with w first.
    static engine::GameObject* Make(const std::string& species, glm::vec3 at = {}, glm::quat rotation = {1, 0, 0, 0}) {
        auto tpl = engine::Resources::LoadTemplate("Jellyfish/" + species);
        return tpl ? tpl->Instantiate(at, rotation, nullptr) : nullptr;
    }
    static std::vector<engine::MeshRenderer*> Renderers(engine::GameObject* go) {
        return go->GetComponentsInChildren<engine::MeshRenderer>(true);
    }
    // Adding a half before the cast rounds to the nearest number of steps, so a quotient that
    // lands just below a whole number does not lose one. For example, 0.3 s at 0.02 s gives 15
    // steps.
    void Run(double seconds, float dt = 0.02f) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) rt.Step(dt);
    }

    // Declared before the runtime, so it is constructed first and destroyed last and is still
    // there while the runtime shuts down.
    TestSupport::LogCapture log;
    engine::Runtime rt;
};

TEST_F(JellyfishTemplateTest, EveryCatalogueSpeciesHasATemplateWithItsControllerHomingAnimatorColliderAndMarker) {
    // The population loads "Jellyfish/" + the catalogue's template name of species 1, 8 and 9.
    std::set<std::string> names;
    for (const auto& p : Aquarium::Data::ShopCatalogueLoader::LoadDefault(4))
        if (p.categoryId == Aquarium::Category::Jellyfish) names.insert(p.prefabFileName);
    // Comparing whole sets catches both a species missing from the catalogue and an extra one that
    // has no template in this list.
    EXPECT_EQ(names, (std::set<std::string>{"Jellyfish1", "Jellyfish2", "Jellyfish3"}));
    const auto marker = engine::Resources::LoadTemplate(Aquarium::Content::JellyfishTargetMarkerTemplatePath);
    ASSERT_NE(marker, nullptr);

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::GameObject* go = Make(name, {1, 2, 3});
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->GetTransform().Position(), glm::vec3(1, 2, 3));
        EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(1.0f)) << "the population sets the size";
        auto* controller = go->GetComponent<JellyfishController>();
        ASSERT_NE(controller, nullptr);
        // The template must be the same object as the registered marker, not another one that
        // looks alike.
        EXPECT_EQ(controller->targetMarkerTemplate, marker);
        EXPECT_NE(go->GetComponent<Homing>(), nullptr);
        auto* animator = go->GetComponent<Aquarium::Domain::IAnimationController>();
        ASSERT_NE(animator, nullptr);
        // The component is found through the domain's interface and then cast to the concrete
        // animator, which shows both that the interface resolves and which class stands behind it.
        EXPECT_EQ(dynamic_cast<JellyfishAnimator*>(animator)->CurrentStateName(), "swim_normal");
        auto* collider = go->GetComponent<engine::SphereCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_GT(collider->Radius(), 1.0f);
        EXPECT_FALSE(collider->IsTrigger());

        // The marker is an object of its own at the origin, not a child that would swim along.
        engine::GameObject* target = controller->TargetMarker();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->GetTransform().Parent(), nullptr);
        EXPECT_TRUE(target->GetComponents<engine::Component>().empty()) << "an invisible marker";

        const auto renderers = Renderers(go);
        EXPECT_GE(renderers.size(), 2u);
        EXPECT_LE(renderers.size(), 3u) << "at most three draws a jellyfish";
        for (auto* r : renderers) {
            // Stops here if a mesh is missing, since the next lines read from it.
            ASSERT_NE(r->GetMesh(), nullptr);
            EXPECT_GT(r->GetMesh()->IndexCount(), 0u) << r->GetMesh()->Name();
            EXPECT_TRUE(r->GetMaterial()->IsTransparent()) << r->GetMesh()->Name();
        }
        // A raw pointer cannot tell whether its object is gone. This reference turns false once
        // the marker has been destroyed, which is what the check after the step relies on.
        engine::Ref<engine::GameObject> markerRef = target;
        engine::Object::DestroyImmediate(go);
        // The marker belongs to no parent, so it does not go by way of the hierarchy. The step
        // gives the engine a frame to finish removing it.
        rt.Step(0.02f);
        EXPECT_FALSE(markerRef) << "the marker goes with its jellyfish";
    }
    EXPECT_FALSE(log.HasContaining("target-marker")) << "every template sets its marker";
}

TEST_F(JellyfishTemplateTest, JellyfishOfASpeciesShareBellsAndMaterialsEachBendsItsOwnStrandsAndSpeciesShareNothing) {
    // One set of mesh and material addresses per species, holding just the parts that two
    // jellyfish of that species have in common.
    std::vector<std::set<const void*>> parts;
    for (const char* name : Species) {
        // Two jellyfish of one species are compared part by part. An equal address means that the
        // part is shared, a different one that it is a copy.
        engine::GameObject* a = Make(name);
        engine::GameObject* b = Make(name);
        rt.Step(0.02f);
        const auto ra = Renderers(a), rb = Renderers(b);
        // The loop indexes both lists with one counter, so the lengths must match before it
        // starts.
        ASSERT_EQ(ra.size(), rb.size());
        std::set<const void*> shared;
        for (size_t i = 0; i < ra.size(); ++i) {
            EXPECT_EQ(ra[i]->GetMaterial(), rb[i]->GetMaterial()) << name;
            shared.insert(ra[i]->GetMaterial().get());
            if (ra[i]->GetGameObject().Name() == "Bell") {
                EXPECT_EQ(ra[i]->GetMesh(), rb[i]->GetMesh()) << name;
                shared.insert(ra[i]->GetMesh().get());
            } else {
                // Bent copies of one shared rest shape: the same triangles, each jellyfish's own.
                EXPECT_NE(ra[i]->GetMesh(), rb[i]->GetMesh()) << name << " " << ra[i]->GetGameObject().Name();
                // The strands differ in where their vertices lie, not in how they are joined.
                // Equal index lists show that both copies come from the same shape.
                EXPECT_EQ(ra[i]->GetMesh()->Indices(), rb[i]->GetMesh()->Indices()) << name;
            }
        }
        parts.push_back(shared);
    }
    // Each pair of species is compared once, as j starts after i. A part found in both sets would
    // mean that a change to one species also altered another.
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            for (const void* part : parts[i]) EXPECT_EQ(parts[j].count(part), 0u) << Species[i] << " / " << Species[j];
}

TEST_F(JellyfishTemplateTest, TheBellLeansIntoItsHeadingButStaysNearUprightWithItsArmsBelow) {
    const float maxTilt = JellyfishAnimator::MaxTiltDegrees;
    // The headings include straight up and straight down, where there is no sideways part to lean
    // toward, as well as level, slanting and backward ones.
    const glm::vec3 headings[] = {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, 1, 0}, {1, -1, 0}, {0.3f, -0.2f, -1}};
    for (const char* name : Species)
        for (const glm::vec3& heading : headings) {
            SCOPED_TRACE(std::string(name) + " heading " + std::to_string(heading.x) + "," + std::to_string(heading.y) +
                         "," + std::to_string(heading.z));
            engine::GameObject* go = Make(name, {0, 0, 0}, engine::Mathf::LookRotation(heading));
            // Homing would turn the root toward its target during the step, and the comparison
            // with the heading would no longer hold.
            go->GetComponent<Homing>()->Enable(false);
            rt.Step(0.02f);
            engine::Transform* bell = go->GetTransform().Find("Body/Bell");
            ASSERT_NE(bell, nullptr);
            // The mover's own attitude is left as it is; only the drawn body leans.
            EXPECT_GT(glm::dot(go->GetTransform().Forward(), glm::normalize(heading)), 0.9999f);
            // The bell's up direction is compared with what the animator's own BellAxis gives for
            // this heading and a zero second argument, so the drawn body and the formula must
            // agree.
            const glm::vec3 axis = bell->Up();
            EXPECT_GT(glm::dot(axis, JellyfishAnimator::BellAxis(heading, {})), 0.9999f);
            // The axis has length one, so its y is the cosine of its angle to the vertical. A tilt
            // within the limit therefore means y is at least the cosine of that limit; the small
            // allowance covers rounding.
            EXPECT_GE(axis.y, std::cos(glm::radians(maxTilt)) - 1e-4f) << "never tipped past the limit";
            const glm::vec3 across{heading.x, 0, heading.z};
            // For the two vertical headings the level part has length zero and cannot be
            // normalised, so the lean check is skipped. The other headings have a level part of
            // length 1 or a little more.
            if (glm::length(across) > 0.5f) {
                EXPECT_GT(glm::dot(axis, glm::normalize(across)), 0.1f) << "leans ahead";
            }
            // The apex is above the middle and the far ends of the arms or tentacles well below it.
            float apex = -1e9f, lowest = 1e9f;
            for (auto* r : Renderers(go)) {
                // The bounds are in the mesh's own space. The middle of the top face and the
                // middle of the bottom face are turned into world points, so the lean and offset
                // of the part are included.
                const engine::Bounds& b = r->GetMesh()->GetBounds();
                const glm::vec3 top = r->GetTransform().TransformPoint(b.center + glm::vec3(0, b.extents.y, 0));
                const glm::vec3 bottom = r->GetTransform().TransformPoint(b.center - glm::vec3(0, b.extents.y, 0));
                // Just the bell's renderer sets the apex, while each part can lower the lowest
                // point. If no renderer sat on the bell, the apex would keep its huge negative
                // start value and the check below would fail.
                if (&r->GetGameObject() == &bell->GetGameObject()) apex = top.y;
                lowest = std::min(lowest, bottom.y);
            }
            EXPECT_GT(apex, 0.5f);
            EXPECT_LT(lowest, -2.0f) << "tentacles or arms hang well below";
            engine::Object::DestroyImmediate(go);
        }
}

TEST_F(JellyfishTemplateTest, EachBellIsADomeOfItsOwnShapeNeverAFlatDish) {
    using Aquarium::Content::JellyfishSpecies;
    // The three ranges do not overlap, so a bell that passes its own row could not pass as one of
    // the other two species.
    struct Case {
        const JellyfishSpecies* look;
        float least, most;  // height of the dome above the rim over its width
    };
    const Case cases[] = {{&JellyfishSpecies::MoonJelly(), 0.25f, 0.38f},  // a shallow saucer
                          {&JellyfishSpecies::SpottedJelly(), 0.4f, 0.6f},
                          {&JellyfishSpecies::CrystalJelly(), 0.7f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look->name);
        // Each level of detail is checked, because a coarser mesh must keep the outline or the
        // bell would change shape as the jellyfish moves away.
        for (int level = 0; level < Aquarium::Presentation::JellyfishLod::Levels; ++level) {
            float top = 0.0f, radius = 0.0f;
            for (const glm::vec3& p : c.look->bell.lods[static_cast<size_t>(level)]->Positions()) {
                top = std::max(top, p.y);
                // The radius is the greatest distance from the vertical axis, so it does not
                // depend on which direction the widest vertex lies in.
                radius = std::max(radius, glm::length(glm::vec2(p.x, p.z)));
            }
            // Height over full width. A dome 0.6 high with a radius of 1 gives 0.6 / 2 = 0.3,
            // which falls in the moon jelly's range.
            const float dome = top / (2.0f * radius);
            EXPECT_GE(dome, c.least) << "level " << level;
            EXPECT_LE(dome, c.most) << "level " << level;
        }
    }
}

TEST_F(JellyfishTemplateTest, TheFirstSpeciesPulsesFromItsRandomPhaseAndOthersKeepTheirOwn) {
    engine::GameObject* moon = Make("Jellyfish1");
    auto* animator = moon->GetComponent<JellyfishAnimator>();
    // The controller's first draw is the offset (0..0.5) at which species 1 restarts its swim.
    engine::Random::Seed(99);
    const float offset = engine::Random::Range(0.0f, 0.5f);
    // Seeding again with the same number makes the controller's first draw equal to the offset
    // taken above. This works as long as that draw comes first in Initialize; another random call
    // ahead of it would shift the sequence.
    engine::Random::Seed(99);
    moon->GetComponent<JellyfishController>()->Initialize(1, 1, 1);
    EXPECT_EQ(animator->CurrentStateName(), "swim_normal");
    EXPECT_NEAR(animator->NormalizedTime(), offset, 1e-5f);

    // Species 8 keeps playing what its animator started with.
    engine::GameObject* spotted = Make("Jellyfish2");
    auto* spottedAnimator = spotted->GetComponent<JellyfishAnimator>();
    const float before = spottedAnimator->NormalizedTime();
    spotted->GetComponent<JellyfishController>()->Initialize(1, 8, 1);
    // No step runs between the two readings, so the time must be exactly the same. Any difference
    // would come from Initialize restarting the animation.
    EXPECT_EQ(spottedAnimator->NormalizedTime(), before);

    // The bell contracts and relaxes: its width goes through a clear minimum and back over a cycle.
    engine::Transform* bell = moon->GetTransform().Find("Body/Bell");
    float narrowest = 1.0f, widest = 0.0f;
    // 200 steps of 0.025 s make 5 s, enough for several pulses, so both the widest and the
    // narrowest moment are sampled wherever in its cycle the bell began.
    for (int i = 0; i < 200; ++i) {
        rt.Step(0.025f);
        narrowest = std::min(narrowest, bell->LocalScale().x);
        widest = std::max(widest, bell->LocalScale().x);
    }
    EXPECT_GT(widest, 0.99f);
    EXPECT_LT(narrowest, 0.9f);
}

TEST_F(JellyfishTemplateTest, TouchingAWallSendsTheJellyfishBackToTheCentre) {
    for (const char* name : Species) {
        SCOPED_TRACE(name);
        engine::GameObject* go = Make(name, {0, 0, 0});
        auto* controller = go->GetComponent<JellyfishController>();
        controller->Initialize(1, 1, 1);
        rt.Step(0.02f);
        // Confirms the state before the wall appears. Otherwise the later state could have been
        // there from the start and the collision would prove nothing.
        ASSERT_EQ(controller->CurrentState(), JellyfishController::State::Moving);

        auto* wall = engine::GameObject::Create("Wall");
        // The tag is set along with the collider and before the next step, so the wall already
        // carries it when the contact is first noticed.
        wall->SetTag("Wall");
        wall->GetTransform().SetPosition({0, 0, 0});
        // A thin slab 12 wide and 12 high through the origin, where the jellyfish is, so the two
        // overlap at once and no swimming is needed to reach it.
        wall->AddComponent<engine::BoxCollider>()->SetSize({12, 12, 0.2f});
        rt.Step(0.02f);
        EXPECT_EQ(controller->CurrentState(), JellyfishController::State::MovingToCenter);
        // The wall has to go before the next species is made at the same place, or that one would
        // touch it in its first step and fail the check for Moving.
        engine::Object::DestroyImmediate(wall);
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(JellyfishTemplateTest, EveryBellPulsesByAQuarterOfItsWidthAboutOnceASecond) {
    for (const char* name : Species) {
        SCOPED_TRACE(name);
        engine::GameObject* go = Make(name);
        // With homing off the jellyfish stays in place, and the width changes through the pulse
        // alone.
        go->GetComponent<Homing>()->Enable(false);
        engine::Transform* bell = go->GetTransform().Find("Body/Bell");
        ASSERT_NE(bell, nullptr);
        // Six seconds at 0.01 s give 600 samples, fine enough to find the extremes of a pulse that
        // lasts about a second.
        constexpr float Dt = 0.01f, Seconds = 6.0f;
        std::vector<float> widths;
        for (int i = 0; i < static_cast<int>(Seconds / Dt); ++i) {
            rt.Step(Dt);
            widths.push_back(bell->LossyScale().x);
        }
        const auto [lo, hi] = std::minmax_element(widths.begin(), widths.end());
        // The contraction is taken as a share of the greatest width: a bell that goes from 1.0
        // down to 0.75 scores 0.25, the middle of the accepted 0.2 to 0.3.
        const float amplitude = (*hi - *lo) / *hi;
        EXPECT_GE(amplitude, 0.2f);
        EXPECT_LE(amplitude, 0.3f);
        // Pulses: each time the width falls through the middle of its range.
        const float middle = 0.5f * (*hi + *lo);
        int pulses = 0;
        // Counting just the falling crossings gives one per pulse. With >= on one side and < on
        // the other, a sample lying exactly on the middle is not counted twice.
        for (size_t i = 1; i < widths.size(); ++i) pulses += widths[i - 1] >= middle && widths[i] < middle;
        // Six pulses in six seconds are 1 Hz. The limits below let 5 to 8 pulses pass: 5 give 0.83
        // and 8 give 1.33, while 4 give 0.67 and 9 give 1.5.
        const float hertz = static_cast<float>(pulses) / Seconds;
        EXPECT_GE(hertz, 0.75f);
        EXPECT_LE(hertz, 1.35f);
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(JellyfishTemplateTest, TheBellSwingsRoundLateAfterATurnAndLeansAlongItsPathWhileItSwims) {
    // Rounding can push the dot product of two unit vectors slightly beyond 1, where acos gives
    // NaN, so it is clamped first.
    const auto degrees = [](const glm::vec3& a, const glm::vec3& b) {
        return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
    };
    for (const char* name : Species) {
        SCOPED_TRACE(name);
        engine::GameObject* go = Make(name, {}, engine::Mathf::LookRotation({1, 0, 0}));
        engine::Transform& root = go->GetTransform();
        engine::Transform* bell = root.Find("Body/Bell");
        ASSERT_NE(bell, nullptr);
        // A sudden half turn of the heading: the bell swings over from leaning one way to the other,
        // smoothly, not at once.
        go->GetComponent<Homing>()->Enable(false);
        // One step lets the bell take up its lean for the first heading, so the turn begins from a
        // known attitude.
        rt.Step(0.02f);
        root.Rotate({0.0f, 180.0f, 0.0f});
        // The target is taken after the turn, from the new heading. The checks that follow measure
        // how far the bell still has to go to reach it.
        const glm::vec3 wanted = JellyfishAnimator::BellAxis(root.Forward(), {});
        rt.Step(0.02f);
        // From leaning fully one way to fully the other: twice the largest lean.
        const float swing = 2.0f * JellyfishAnimator::MaxTiltDegrees;
        // A single step after the turn the bell must still be over 90 % of the swing away; a bell
        // that snapped to its new lean would be near zero.
        EXPECT_GT(degrees(bell->Up(), wanted), 0.9f * swing);
        Run(0.3);
        // After 0.3 s more the bell must be on its way, with between 10 and 90 % of the swing
        // left. This rules out both a jump and a bell that hardly moves.
        const float midway = degrees(bell->Up(), wanted);
        EXPECT_GT(midway, 0.1f * swing);
        EXPECT_LT(midway, 0.9f * swing);
        Run(2.0);
        EXPECT_LT(degrees(bell->Up(), wanted), 1.0f);

        // Swimming its own way from a random attitude: never tipped past the limit, and leaning
        // the way it goes whenever it goes mostly sideways.
        go->GetComponent<Homing>()->Enable(true);
        go->GetComponent<JellyfishController>()->Initialize(1, 1, 1);
        float steepest = 0.0f;
        int sideways = 0, leaningAhead = 0;
        glm::vec3 last = root.Position();
        // 4000 steps of 0.05 s are 200 s of swimming, so the limits are tested over many changes
        // of direction.
        for (int i = 0; i < 4000; ++i) {
            rt.Step(0.05f);
            const glm::vec3 step = root.Position() - last;
            last = root.Position();
            steepest = std::max(steepest, degrees(bell->Up(), {0, 1, 0}));
            const glm::vec3 across{step.x, 0, step.z};
            // Steps with hardly any movement have no direction to lean toward. Steps whose level
            // part is under 0.7 of their length, roughly steeper than 45 degrees, are left out
            // because the sideways lean says little there.
            if (glm::length(step) < 1e-6f || glm::length(across) < 0.7f * glm::length(step)) continue;
            ++sideways;
            // The comparison gives a bool, which adds 1 when the bell's axis points to the same
            // side as the movement and 0 otherwise.
            leaningAhead += glm::dot(bell->Up(), across) > 0.0f;
        }
        EXPECT_LE(steepest, JellyfishAnimator::MaxTiltDegrees + 0.5f);
        // Makes sure that enough sideways steps were counted, since the share checked next would
        // mean little for a jellyfish that stood still.
        EXPECT_GT(sideways, 100) << "it swam";
        // Five in a hundred may lean the other way, because the bell follows a turn late. With
        // 1000 sideways steps more than 950 have to lean ahead.
        EXPECT_GT(leaningAhead, sideways * 95 / 100);
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(JellyfishTemplateTest, ArmsAndTentaclesTrailLateBehindTheWayTheBodyGoesAndBendWithoutJoints) {
    using Aquarium::Content::JellyfishSpecies;
    using Aquarium::Presentation::JellyfishStrands;
    // In the same order as Species, since the loop uses one index for both.
    const JellyfishSpecies* looks[] = {&JellyfishSpecies::MoonJelly(), &JellyfishSpecies::SpottedJelly(),
                                       &JellyfishSpecies::CrystalJelly()};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(Species[k]);
        // The jellyfish faces straight up, so the body has no sideways lean of its own and a shift
        // along x comes from the strands trailing.
        engine::GameObject* go = Make(Species[k], {0, 0, 0}, engine::Mathf::LookRotation({0, 1, 0}));
        go->GetComponent<Homing>()->Enable(false);
        // With both the homing and the controller off, the position changes just when the test
        // sets it.
        go->GetComponent<JellyfishController>()->SetEnabled(false);
        auto* strands = go->GetComponent<JellyfishStrands>();
        ASSERT_NE(strands, nullptr);
        // Lets the strands come to rest before the first reading, which serves as the baseline for
        // the later ones.
        Run(1.0);
        // Each strand part's drawn mesh against its rest shape at the level drawn: the mean world
        // offset along +X of its roots and of its tips, and how far any edge has stretched.
        struct Reading {
            // The offsets start at zero and the ratios at 1, which stands for an edge of unchanged
            // length.
            double root = 0, tip = 0, stretch = 1, squeeze = 1;
        };
        const auto read = [&] {
            Reading r;
            int roots = 0, tips = 0;
            for (const auto& part : looks[k]->strands) {
                engine::Transform* t = go->GetTransform().Find("Body/" + part.name);
                EXPECT_NE(t, nullptr) << part.name;
                if (!t) continue;
                auto* renderer = t->GetGameObject().GetComponent<engine::MeshRenderer>();
                // The rest shape must be the one for the level being drawn, because the vertices
                // are paired by index. If the counts differ, the part is reported and left out
                // instead of being read past its end.
                const auto& rest = (*part.levels)[static_cast<size_t>(strands->Level())];
                const auto& drawn = renderer->GetMesh()->Positions();
                const auto& from = rest.rest->Positions();
                EXPECT_EQ(drawn.size(), from.size());
                if (drawn.size() != from.size()) continue;
                for (size_t i = 0; i < drawn.size(); ++i) {
                    // Both points go through the same transform, so the body's own travel cancels
                    // out and what remains is the bend of the strand in world units.
                    const double dx = (t->TransformPoint(drawn[i]) - t->TransformPoint(from[i])).x;
                    // The first bend value runs from 0 at the root to 1 at the tip. Vertices in
                    // the first 5 % count as roots and those in the last 5 % as tips.
                    if (rest.bend[i].x < 0.05f) r.root += dx, ++roots;
                    if (rest.bend[i].x > 0.95f) r.tip += dx, ++tips;
                }
                const auto& index = rest.rest->Indices();
                for (size_t i = 0; i + 2 < index.size(); i += 3)
                    for (int e = 0; e < 3; ++e) {
                        // The remainder joins the third corner back to the first, so the three
                        // edges are 0-1, 1-2 and 2-0.
                        const uint32_t a = index[i + e], b = index[i + (e + 1) % 3];
                        const float before = glm::distance(from[a], from[b]);
                        // Edges that have almost no length at rest are skipped, as dividing by
                        // them would give meaningless ratios.
                        if (before < 1e-4f) continue;
                        const double ratio = glm::distance(drawn[a], drawn[b]) / before;
                        r.stretch = std::max(r.stretch, ratio);
                        r.squeeze = std::min(r.squeeze, ratio);
                    }
            }
            // The averages are formed just when there were vertices to count, which avoids
            // dividing by zero.
            if (roots) r.root /= roots;
            if (tips) r.tip /= tips;
            return r;
        };
        const Reading still = read();
        // Off to the right at a steady pace: the first moment the tips have hardly heard of it...
        const auto swim = [&](double seconds, float speed) {
            // Moves the root by hand and then steps, so the strands see a steady speed: 2.0 units
            // a second is 0.04 units in each 0.02 s step. A speed of 0 lets time pass with the
            // body at rest.
            for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
                go->GetTransform().SetPosition(go->GetTransform().Position() + glm::vec3(speed * 0.02f, 0, 0));
                rt.Step(0.02f);
            }
        };
        swim(0.04, 2.0f);
        const Reading starting = read();
        swim(1.2, 2.0f);
        const Reading swimming = read();
        // ...then stop: a moment later they still trail, and in the end they hang again.
        swim(0.1, 0.0f);
        const Reading stopping = read();
        swim(2.0, 0.0f);
        const Reading settled = read();
        std::printf(
            "%s tips along x: still %.3f starting %.3f swimming %.3f stopping %.3f settled %.3f; edges x%.2f..%.2f\n",
            Species[k], still.tip, starting.tip, swimming.tip, stopping.tip, settled.tip, swimming.squeeze,
            swimming.stretch);
        // The body moves toward +x, so tips that trail behind have a negative offset. Subtracting
        // the resting value removes whatever sway was there already.
        EXPECT_LT(swimming.tip - still.tip, -0.3) << "the tips stream back";
        EXPECT_NEAR(swimming.root, still.root, 0.05) << "the roots stay on the bell";
        // Both sides are negative, so "greater" means less trail. If the full trail is -1.0, the
        // tips may be no further back than -0.3 after the first two steps.
        EXPECT_GT(starting.tip - still.tip, 0.3 * (swimming.tip - still.tip)) << "the tips follow late";
        // The reverse check after five steps at rest: with a full trail of -1.0 the tips must
        // still be further back than -0.5.
        EXPECT_LT(stopping.tip - still.tip, 0.5 * (swimming.tip - still.tip)) << "and let go late";
        EXPECT_NEAR(settled.tip, still.tip, 0.1) << "hanging again";
        // Hidden, moved and shown again: where it was before does not make the strands whip.
        go->SetActive(false);
        // The jump happens while the object is inactive. Strands that compared the new position
        // with the one from before would see a sudden speed and swing out.
        go->GetTransform().SetPosition(go->GetTransform().Position() + glm::vec3(0.4f, 0, 0));
        go->SetActive(true);
        swim(0.04, 0.0f);
        EXPECT_NEAR(read().tip, still.tip, 0.1) << "shown again";
        // One surface that bends: no edge torn open or folded flat.
        for (const Reading& r : {still, swimming, stopping}) {
            // No edge may double its length or shrink to a quarter of it. Stricter limits would
            // forbid the ordinary bending that the strands are meant to show.
            EXPECT_LT(r.stretch, 2.0);
            EXPECT_GT(r.squeeze, 0.25);
        }
        engine::Object::DestroyImmediate(go);
    }
}

TEST(JellyfishStrandOffset, GrowsDownTheStrandFromNothingAtTheRootAndNeverFoldsItUp) {
    using Aquarium::Presentation::JellyfishStrands;
    const Aquarium::Presentation::JellyfishStrandMotion motion{};
    const glm::vec3 lean{-0.3f, 0.0f, 0.0f};
    // At the root, the offset must be exactly zero even with a lean and full sway, or the strand
    // would come away from the bell.
    EXPECT_EQ(JellyfishStrands::Offset(0.0f, 0.0f, 0.0f, lean, 1.0f, 0.5f, motion, 1.0f), glm::vec3(0.0f));
    float last = 0.0f;
    for (float along : {0.25f, 0.5f, 0.75f, 1.0f}) {
        // With sway switched off by the last argument, the lean is the sole cause of the offset.
        // Each further quarter must lie more to the left than the one before, which is what
        // comparing with the last x checks.
        const glm::vec3 o = JellyfishStrands::Offset(along, 0.0f, 4.0f * along, lean, 0.0f, 0.0f, motion, 0.0f);
        EXPECT_LT(o.x, last) << along;
        EXPECT_GE(o.y, 0.0f) << "a leaning strand rises a little, it does not stretch";
        last = o.x;
    }
    // However hard the motion, a strand leans at most MaxLean.
    const glm::vec3 far = JellyfishStrands::Offset(1.0f, 0.0f, 1.0f, {-50.0f, 0, 0}, 0.0f, 0.0f, motion, 1.0f);
    // The strand hangs one unit down, so after the offset its tip is -x to the side and 1 - y
    // below the root. The arc tangent of the two is the angle from the vertical in radians, to be
    // near MaxLean despite the huge input.
    EXPECT_NEAR(std::atan2(-far.x, 1.0f - far.y), JellyfishStrands::MaxLean, 0.25f);
    // Reduced motion stills the sway but not the trail.
    const glm::vec3 swaying = JellyfishStrands::Offset(1.0f, 0.0f, 1.0f, {}, 1.5f, 0.0f, motion, 1.0f);
    // The same call as above with the last argument at 0. There is no lean either, so nothing may
    // be left and the offset has to be zero.
    const glm::vec3 held = JellyfishStrands::Offset(1.0f, 0.0f, 1.0f, {}, 1.5f, 0.0f, motion, 0.0f);
    EXPECT_GT(glm::length(swaying), 0.01f);
    EXPECT_EQ(held, glm::vec3(0.0f));
}

TEST_F(JellyfishTemplateTest, LevelsOfDetailStayWithinTheirTrianglesAndFollowTheSizeOnScreen) {
    using Aquarium::Content::JellyfishSpecies;
    using Aquarium::Presentation::JellyfishLod;
    const JellyfishSpecies* looks[] = {&JellyfishSpecies::MoonJelly(), &JellyfishSpecies::SpottedJelly(),
                                       &JellyfishSpecies::CrystalJelly()};
    auto* camGo = engine::GameObject::Create("Main Camera");
    // The tag is what lets Camera::Main find this camera, which the projected size below is worked
    // out from.
    camGo->SetTag("MainCamera");
    camGo->GetTransform().SetPosition({0, 0, -34});
    camGo->AddComponent<engine::Camera>();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(Species[k]);
        const JellyfishSpecies& look = *looks[k];
        std::printf("%s triangles by level: %zu %zu %zu\n", Species[k], look.TriangleCount(0), look.TriangleCount(1),
                    look.TriangleCount(2));
        // A grown jellyfish in the tank view draws level 1: a few thousand pixels need no more;
        // the finest is for close-ups, where one jellyfish fills the view.
        EXPECT_LE(look.TriangleCount(0), 5200u);
        EXPECT_LE(look.TriangleCount(1), 2200u);
        // Each coarser level has to save at least a quarter of the triangles. For a finest level
        // of 5200 the next must stay under 3900, or switching would gain little.
        EXPECT_LT(look.TriangleCount(1), look.TriangleCount(0) * 3 / 4);
        EXPECT_LT(look.TriangleCount(2), look.TriangleCount(1) * 3 / 4);

        // What the renderers draw is the level the bell's size on screen asks for.
        engine::GameObject* go = Make(Species[k]);
        go->GetComponent<Homing>()->Enable(false);
        auto* lod = go->GetComponent<JellyfishLod>();
        ASSERT_NE(lod, nullptr);
        // Adds up the meshes the renderers hold at this moment, three indices to a triangle, so
        // the level is checked by what would be drawn and not just by the number it reports.
        const auto drawn = [&] {
            size_t triangles = 0;
            for (auto* r : Renderers(go)) triangles += r->GetMesh()->IndexCount() / 3;
            return triangles;
        };
        struct Case {
            float scale;
            glm::vec3 at;
            int level;
        };
        // The camera is at z = -34, so the first case is 18 units away and the others 34. Level -1
        // stands for "whatever LevelForPixels says"; coming after the small jellyfish at level 2,
        // that row checks that the level finds its way back up.
        const Case cases[] = {
            {1.0f, {0, 0, -16}, 0}, {1.0f, {0, 0, 0}, 1}, {0.32f, {0, 0, 0}, 2}, {1.0f, {0, 0, 0}, -1}};
        for (const Case& c : cases) {
            go->GetTransform().SetLocalScale(glm::vec3(c.scale));
            go->GetTransform().SetPosition(c.at);
            // The new scale and position take effect on the level during a step, so one is run
            // before the level is read.
            rt.Step(0.02f);
            const float pixels = lod->ProjectedPixels(*engine::Camera::Main());
            const int expected = c.level >= 0 ? c.level : JellyfishLod::LevelForPixels(pixels);
            EXPECT_EQ(lod->Level(), expected) << pixels << " px at scale " << c.scale;
            EXPECT_EQ(drawn(), look.TriangleCount(lod->Level()));
        }
        engine::Object::DestroyImmediate(go);
    }
}

}  // namespace

// The species as the player sees them: rendered headless on a deep-blue tank. Set
// ONDELLE_RENDER_OUT to a folder to keep the pictures.
class JellyfishRenderTest : public testing::Test {
public:
    // Sums and means of the 0 to 255 channel values, kept as doubles so that large sums stay exact
    // and means keep their fraction.
    struct Rgb {
        double r = 0, g = 0, b = 0;
    };
    struct Region {
        double coverage = 0;  // share of the region's pixels the jellyfish changed
        Rgb mean;             // mean colour of those pixels
    };

    // Starting the platform is done once for all the tests of this fixture. A failure is kept as
    // text instead of being asserted here, and Open then reports it in each test that needs the
    // platform.
    static void SetUpTestSuite() {
        platform = std::make_unique<engine::Platform>();
        engine::PlatformOptions options;
        options.headless = true;
        options.width = 540;
        options.height = 960;
        initError = platform->Init(options).value_or("");
    }
    static void TearDownTestSuite() { platform.reset(); }

protected:
    // Has to be the first call of a test: it sets the frame size, makes the scene, attaches the
    // renderer and registers the templates that Place loads.
    void Open(int width, int height) {
        ASSERT_EQ(initError, "");
        engine::Screen::SetSize(width, height);
        rt.Scenes().CreateScene("Render");
        // The subscription ties the renderer to this runtime. It is kept in a member so that it
        // lasts for the whole test.
        hook = platform->AttachRenderer(rt);
        // The species are told apart by their models and materials, measured as drawn: the tone
        // map of the HDR frame squeezes every colour toward the same curve.
        engine::PostProcessSettings straight;
        straight.enabled = false;
        engine::RenderSettings::SetPostProcess(straight);
        Aquarium::Content::RegisterJellyfishTemplates();
    }
    // Runs after each rendering test, so a graphics error fails the test even when the picture
    // itself passes.
    void TearDown() override { EXPECT_FALSE(log.HasContaining("OpenGL error")); }

    // A tank-like setting: a deep-blue gradient, bluish ambient light, a soft key light from
    // above and a cool spot, as in the aquarium.
    engine::Camera* MakeTank(const glm::vec3& eye) {
        auto* camGo = engine::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->GetTransform().SetPosition(eye);
        auto* cam = camGo->AddComponent<engine::Camera>();
        cam->SetClearFlags(engine::CameraClearFlags::Skybox);
        auto sky = std::make_shared<engine::Material>(engine::ShaderKind::Sky);
        sky->SetColor({0.02f, 0.07f, 0.2f, 1});
        sky->SetSecondaryColor({0.01f, 0.03f, 0.1f, 1});
        engine::RenderSettings::SetSkybox(sky);
        engine::RenderSettings::SetAmbientLight({0.16f, 0.22f, 0.34f});
        auto* sun = engine::GameObject::Create("Directional Light");
        sun->GetTransform().SetRotation(engine::Mathf::LookRotation(glm::vec3(0.3f, -1, 0.6f)));
        sun->AddComponent<engine::Light>(engine::LightType::Directional)->SetIntensity(0.7f);
        auto* spotGo = engine::GameObject::Create("Spot Light");
        // The spot hangs above the tank on the camera's side and shines down and slightly away
        // from the camera, so it lights the bells from the top and front.
        spotGo->GetTransform().SetPosition({0, 9, -4});
        spotGo->GetTransform().SetRotation(engine::Mathf::LookRotation(glm::vec3(0, -1, 0.35f)));
        auto* spot = spotGo->AddComponent<engine::Light>(engine::LightType::Spot);
        spot->SetColor({0.5f, 0.8f, 1.0f, 1});
        spot->SetRange(30);
        spot->SetSpotAngle(70);
        return cam;
    }
    // The template must have been registered by Open, since the pointer is used without a check.
    // The scale applies to the whole jellyfish, strands included.
    engine::GameObject* Place(const char* species, const glm::vec3& at, float scale, const glm::vec3& heading) {
        auto tpl = engine::Resources::LoadTemplate(std::string("Jellyfish/") + species);
        engine::GameObject* go = tpl->Instantiate(at, engine::Mathf::LookRotation(heading), nullptr);
        go->GetTransform().SetLocalScale(glm::vec3(scale));
        go->GetComponent<Homing>()->Enable(false);  // hold still for the picture
        go->GetComponent<JellyfishController>()->SetEnabled(false);
        return go;
    }
    // The pixels are read before Present, because the contents of the back buffer are not
    // guaranteed after a swap.
    engine::CapturedImage Frame() {
        rt.Step(1.0f / 60.0f);
        engine::CapturedImage image = engine::ScreenCapture::ReadFramebuffer();
        platform->Present();
        return image;
    }
    static void Keep(const engine::CapturedImage& image, const std::string& name) {
        if (const char* dir = std::getenv("ONDELLE_RENDER_OUT"))
            engine::ScreenCapture::WritePng(std::string(dir) + "/" + name, image);
    }
    // Pixels of columns [x0, x1) that differ from the empty tank, and their mean colour.
    static Region Measure(const engine::CapturedImage& with, const engine::CapturedImage& without, int x0, int x1) {
        Region region;
        long covered = 0, total = 0;
        for (int y = 0; y < with.height; ++y)
            for (int x = x0; x < x1; ++x, ++total) {
                // Four bytes per pixel, rows one after another. In a picture 540 wide, the pixel
                // at x = 2, y = 1 starts at (540 + 2) * 4 = 2168.
                const size_t i = (static_cast<size_t>(y) * with.width + x) * 4;
                const int diff = std::abs(with.rgba[i] - without.rgba[i]) +
                                 std::abs(with.rgba[i + 1] - without.rgba[i + 1]) +
                                 std::abs(with.rgba[i + 2] - without.rgba[i + 2]);
                // The difference is summed over the three colours. Less than 18 in total counts as
                // background, so slight variations between frames do not add to the coverage.
                if (diff < 18) continue;
                ++covered;
                region.mean.r += with.rgba[i];
                region.mean.g += with.rgba[i + 1];
                region.mean.b += with.rgba[i + 2];
            }
        region.coverage = static_cast<double>(covered) / static_cast<double>(total);
        // When no pixel changed the mean stays black, and a division by zero is avoided.
        if (covered > 0) {
            region.mean.r /= covered;
            region.mean.g /= covered;
            region.mean.b /= covered;
        }
        return region;
    }
    // The straight-line distance between two colours. A difference of 15 in red and 20 in green
    // gives 25, the amount the species have to exceed.
    static double Distance(const Rgb& a, const Rgb& b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    }

    static inline std::unique_ptr<engine::Platform> platform;
    static inline std::string initError;
    TestSupport::LogCapture log;
    engine::Runtime rt;
    // Declared after the runtime and therefore destroyed before it, so the renderer's hook is
    // released while the runtime still exists.
    engine::Subscription hook;
};

TEST_F(JellyfishRenderTest, TheThreeSpeciesLookClearlyDifferentSideBySide) {
    constexpr int W = 540, H = 405;
    Open(W, H);
    MakeTank({0, -2.4f, -13.3f});
    // The empty tank is taken before any jellyfish is placed. Each measurement compares with this
    // picture, so the camera and lights must not change afterwards.
    const engine::CapturedImage empty = Frame();
    // Swimming upward, tipped a little toward the camera so that the bell's top shows.
    const glm::vec3 heading{0.0f, 1.0f, -0.35f};
    Place("Jellyfish1", {-7.0f, 0, 0}, 1.0f, heading);
    Place("Jellyfish2", {0.0f, 0, 0}, 1.0f, heading);
    Place("Jellyfish3", {7.0f, 0, 0}, 1.0f, heading);
    engine::CapturedImage image;
    // Thirty frames at 1/60 s are half a second, time for the animation and strands to take their
    // shape. The last picture is the one measured.
    for (int i = 0; i < 30; ++i) image = Frame();
    Keep(image, "JellyfishSpecies.png");

    Region regions[3];
    // The picture is cut into three equal columns, 0 to 180, 180 to 360 and 360 to 540, matching
    // the places at x = -7, 0 and 7.
    for (int k = 0; k < 3; ++k) regions[k] = Measure(image, empty, k * W / 3, (k + 1) * W / 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(Species[k]);
        std::printf("%s: coverage %.3f mean (%.0f, %.0f, %.0f)\n", Species[k], regions[k].coverage, regions[k].mean.r,
                    regions[k].mean.g, regions[k].mean.b);
        // A column has 180 * 405 = 72900 pixels, so a jellyfish has to change more than 3645 of
        // them.
        EXPECT_GT(regions[k].coverage, 0.05) << "a jellyfish that hardly shows";
    }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_GT(Distance(regions[a].mean, regions[b].mean), 25.0)
                << Species[a] << " and " << Species[b] << " look alike";
    // Each keeps its character: a cool pale moon jelly, a warm spotted one, a bright cyan glow.
    EXPECT_GT(regions[0].mean.b, regions[0].mean.r + 20);
    // Warm means clearly more red than blue, while the check above asks the reverse of the moon
    // jelly. The glow of the third is judged by green, against both of the others.
    EXPECT_GT(regions[1].mean.r, regions[1].mean.b + 40);
    EXPECT_GT(regions[2].mean.g, regions[0].mean.g + 40);
    EXPECT_GT(regions[2].mean.g, regions[1].mean.g + 40);
}

TEST_F(JellyfishRenderTest, InTheTankViewAFirstDayJellyfishIsSmallButClearAndAFullTankStaysSoft) {
    constexpr int W = 540, H = 960;
    Open(W, H);
    MakeTank({0, 0, -34});
    const engine::CapturedImage empty = Frame();

    // The first jellyfish of a new game: species 1 at 0.32 in the middle of the tank.
    engine::GameObject* first = Place("Jellyfish1", {0, 0, 0}, 0.32f, {0.2f, 1.0f, -0.5f});
    engine::CapturedImage image = Frame();
    Keep(image, "JellyfishFirstDay.png");
    const Region alone = Measure(image, empty, 0, W);
    // Turns the share back into a number of pixels. The picture has 518400, so the upper limit of
    // 5 % is 25920.
    const double pixels = alone.coverage * W * H;
    std::printf("first day: %.0f pixels\n", pixels);
    EXPECT_GT(pixels, 400.0) << "visible at a glance";
    EXPECT_LT(pixels, 0.05 * W * H) << "a young jellyfish stays small";
    // The young jellyfish is removed so that it does not add to the coverage of the full tanks.
    engine::Object::DestroyImmediate(first);

    // A full tank of each species: ten jellyfish of all sizes at random attitudes.
    for (int k = 0; k < 3; ++k) {
        // Each species gets a seed of its own, so its tank looks the same in each run whatever was
        // drawn at random before.
        engine::Random::Seed(100 + k);
        std::vector<engine::GameObject*> tank;
        for (int i = 0; i < 10; ++i) {
            // Values in braces are evaluated from left to right, so x, y and z take their random
            // numbers in a fixed order and the seed gives the same places with any compiler.
            const glm::vec3 at{engine::Random::Range(-4.0f, 4.0f), engine::Random::Range(-4.0f, 4.0f),
                               engine::Random::Range(-4.0f, 4.0f)};
            // The sizes go evenly from 0.32 for the first to 1.0 for the tenth. The added 0.3 in y
            // tips the random headings slightly upward.
            tank.push_back(Place(Species[k], at, 0.32f + 0.68f * i / 9.0f,
                                 engine::Random::InsideUnitSphere() + glm::vec3(0, 0.3f, 0)));
        }
        for (int i = 0; i < 3; ++i) image = Frame();
        Keep(image, std::string("JellyfishTank") + std::to_string(k + 1) + ".png");
        const Region full = Measure(image, empty, 0, W);
        std::printf("%s tank: coverage %.3f mean (%.0f, %.0f, %.0f)\n", Species[k], full.coverage, full.mean.r,
                    full.mean.g, full.mean.b);
        EXPECT_GT(full.coverage, 0.04) << Species[k];
        // The brightest channel of the mean must stay below 230 of 255. Ten overlapping
        // transparent jellyfish that added up too strongly would push it toward white.
        EXPECT_LT(std::max({full.mean.r, full.mean.g, full.mean.b}), 230.0) << Species[k] << ": soft, not blown out";
        // Empties the tank before the next species is placed, so each measurement covers one
        // species.
        for (engine::GameObject* go : tank) engine::Object::DestroyImmediate(go);
    }
}
