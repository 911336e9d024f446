/*
 * Checks the scenery components: light colours, backgrounds, scrolling caustics, self-removing
 * effects, start-up setters and the orbiting camera. A scene test builds a few objects, adds the
 * component, wires its references and runs frames or calls it directly, then reads the light,
 * material, image or object it acts on. OrbitTest instead hangs a camera under a pivot and feeds
 * it pointer, scroll and key input frame by frame, so its results depend on the order of those
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/domain/AutoDestroy.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/BackgroundController.h"
#include "game/domain/CameraOrbit.h"
#include "game/domain/ImageColor.h"
#include "game/domain/ParticleAutoDestorySystem.h"
#include "game/domain/ScrollUV_Caustics.h"
#include "game/domain/SkyboxChanger.h"
#include "tests/game/tank/TankFixture.h"

using namespace Aquarium::Domain;
using engine::Input;

namespace {

using SceneryTest = TankTest::TankFixture;

void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, float tolerance, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " component " << i;
}

TEST_F(SceneryTest, TheColourCycleRunsInTableOrderAndWraps) {
    ColorHolder holder;
    ASSERT_EQ(holder.Colors().size(), 7u);
    const ColorName order[] = {ColorName::Cyan,    ColorName::Blue,  ColorName::Green, ColorName::Yellow,
                               ColorName::Magenta, ColorName::White, ColorName::Red};
    EXPECT_EQ(holder.GetCurrentColor().ColorName, ColorName::Red);
    // NextColor steps first and then returns, so red, the starting colour, comes last, on the
    // seventh call, with the index back at 0.
    for (ColorName expected : order) EXPECT_EQ(holder.NextColor().ColorName, expected);
    EXPECT_EQ(holder.CurrentIndex(), 0) << "after white comes red again";
    ExpectColor(holder.Colors()[4].color, {1, 235 / 255.0f, 4 / 255.0f, 1}, 1e-6f, "yellow");
}

TEST_F(SceneryTest, SpotLightsHoldThreeSecondsThenFadeIntoTheNextColour) {
    auto* go = engine::GameObject::Create("Background");
    auto* spotA = engine::GameObject::Create("SpotA")->AddComponent<engine::Light>(engine::LightType::Spot);
    auto* spotB = engine::GameObject::Create("SpotB")->AddComponent<engine::Light>(engine::LightType::Spot);
    spotA->SetColor({0.2f, 0.2f, 0.2f, 1});
    auto* controller = go->AddComponent<BackgroundController>();
    controller->SetSpotLights({spotA, spotB});

    Frame();
    ExpectColor(spotA->Color(), {1, 0, 0, 1}, 0, "red at start");
    // With the single 0.02 s frame above this reaches 2.92 s, just short of the 3 s hold.
    Run(2.9);
    EXPECT_EQ(controller->State(), BackgroundController::ColorState::Normal);
    ExpectColor(spotB->Color(), {1, 0, 0, 1}, 0, "held");
    Run(4.5 - 2.92);  // 4.5 s after the start: 1.5 s into the first fade
    EXPECT_EQ(controller->State(), BackgroundController::ColorState::ChangeColor);
    // Half of the 3 s fade has passed, and red (1, 0, 0) and cyan (0, 1, 1) meet in a grey of 0.5
    // in every channel.
    ExpectColor(spotA->Color(), {0.5f, 0.5f, 0.5f, 1}, 0.02f, "half-way from red to cyan");
    ExpectColor(spotB->Color(), spotA->Color(), 0, "every spot light alike");
    // Reaches 6.1 s, past the end of the fade at 6 s, so cyan is now being held.
    Run(1.6);
    EXPECT_EQ(controller->State(), BackgroundController::ColorState::Normal);
    EXPECT_EQ(controller->CurrentColorDefinition().ColorName, ColorName::Cyan);
    ExpectColor(spotA->Color(), {0, 1, 1, 1}, 0.02f, "cyan");
}

TEST_F(SceneryTest, TheButtonStepsThePointLightsRedYellowGreen) {
    auto* go = engine::GameObject::Create("Background");
    auto* point = engine::GameObject::Create("Point")->AddComponent<engine::Light>(engine::LightType::Point);
    point->SetColor({0.3f, 0.4f, 0.5f, 1});
    auto* buttonObject = engine::GameObject::Create("ChangeLightColor");
    buttonObject->AddComponent<engine::RectTransform>();
    auto* button = buttonObject->AddComponent<engine::Button>();
    auto* controller = go->AddComponent<BackgroundController>();
    controller->SetPointLights({point});
    controller->SetChangeLightColorButton(button);
    Frame();
    ExpectColor(point->Color(), {0.3f, 0.4f, 0.5f, 1}, 0, "scene colour until the first press");

    const glm::vec4 presses[] = {{1, 0, 0, 1}, ColorHolder::Yellow, {0, 1, 0, 1}, {1, 0, 0, 1}};
    for (const glm::vec4& expected : presses) {
        button->Click();
        ExpectColor(point->Color(), expected, 0, "press");
    }
    // LightColor names the colour the next press will apply, not the one showing: the light is red
    // now and yellow follows.
    EXPECT_EQ(controller->LightColor(), ColorName::Yellow);
}

TEST_F(SceneryTest, ChangeBackgroundShowsOneAndIgnoresTheNumberAlreadyShown) {
    std::vector<engine::GameObject*> bgs;
    for (int i = 1; i <= 4; ++i) bgs.push_back(engine::GameObject::Create("Background" + std::to_string(i)));
    auto* changer = engine::GameObject::Create("BackgroundChanger")->AddComponent<BackgroundChanger>();
    changer->SetBackgrounds(bgs);
    EXPECT_EQ(changer->CurrentIndex(), BackgroundChanger::notInitializedIndex);

    auto active = [&] {
        std::vector<bool> out;
        for (auto* b : bgs) out.push_back(b->ActiveSelf());
        return out;
    };
    changer->ChangeBackground(1);
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(changer->CurrentIndex(), 1);

    changer->ChangeBackground(3);
    // Puts the scene at odds with the changer on purpose: if the repeated call ran the whole
    // switch again, it would turn this background off.
    bgs[0]->SetActive(true);  // by other means
    changer->ChangeBackground(3);
    EXPECT_EQ(active(), (std::vector<bool>{true, false, true, false})) << "the second call changes nothing";

    // Background numbers start at 1, so 5 and 0 both fall outside the four, and number 3 stays
    // current.
    changer->ChangeBackground(5);
    changer->ChangeBackground(0);
    EXPECT_EQ(changer->CurrentIndex(), 3);
    EXPECT_TRUE(log.HasContaining("no background 5 of 4"));
}

TEST_F(SceneryTest, CausticsScrollTheirOwnMaterialByGameTime) {
    // Kept by the test to show that scrolling changes the renderer's own instance and not the
    // material other objects might share.
    auto shared = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
    auto* water = engine::GameObject::Create("Water");
    auto* renderer = water->AddComponent<engine::MeshRenderer>(nullptr, shared);
    auto* caustics = water->AddComponent<ScrollUV_Caustics>();
    caustics->verticalScrollSpeed = 0.5f;

    Run(2.0);
    // Copied by value, so the later check compares with a fixed offset. At 2 s it is 0.25 * 2 =
    // 0.5 horizontally and 0.5 * 2 = 1 vertically.
    const glm::vec2 offset = renderer->GetMaterial()->TextureOffset();
    EXPECT_NEAR(offset.x, 0.25f * 2.0f, 0.03f);
    EXPECT_NEAR(offset.y, 0.5f * 2.0f, 0.05f);
    EXPECT_EQ(shared->TextureOffset(), glm::vec2(0.0f)) << "the shared material stays still";

    caustics->DoActivateTrigger();
    Run(1.0);
    EXPECT_EQ(renderer->GetMaterial()->TextureOffset(), offset) << "stopped";
    caustics->DoActivateTrigger();
    Frame();
    // The offset is speed times game time, not a running sum, so the stopped second is skipped in
    // one jump: at 3.02 s it is 0.755, where going on from 0.5 would give 0.505.
    EXPECT_NEAR(renderer->GetMaterial()->TextureOffset().x, 0.25f * 3.02f, 0.03f) << "jumps to the time's offset";

    auto* bare = engine::GameObject::Create("Bare")->AddComponent<ScrollUV_Caustics>();
    Frame();
    EXPECT_FALSE(bare->Enabled()) << "no renderer: disabled";
}

TEST_F(SceneryTest, EffectsRemoveThemselvesAfterTheirTime) {
    auto* timed = engine::GameObject::Create("Timed");
    timed->AddComponent<AutoDestroy>()->DestroyTime = 1.5f;
    // Held as a Ref because the object destroys itself: a raw pointer would dangle, while the Ref
    // then reads false.
    engine::Ref<engine::GameObject> timedRef(timed);

    auto* sparkle = engine::GameObject::Create("Sparkle");
    auto* particles = sparkle->AddComponent<engine::ParticleSystem>();
    particles->Main().duration = 0.5f;
    particles->Main().loop = true;  // it is the component, not the stop action, that removes it
    sparkle->AddComponent<ParticleAutoDestorySystem>();
    engine::Ref<engine::GameObject> sparkleRef(sparkle);

    auto* plain = engine::GameObject::Create("Plain");
    plain->AddComponent<ParticleAutoDestorySystem>();
    engine::Ref<engine::GameObject> plainRef(plain);

    // The checks at 0.4, 0.6 and 1.6 s bracket the 0.5 s of the particles and the 1.5 s of the
    // timer.
    Run(0.4);
    EXPECT_TRUE(sparkleRef);
    Run(0.2);
    EXPECT_FALSE(sparkleRef);
    EXPECT_TRUE(timedRef);
    Run(1.0);
    EXPECT_FALSE(timedRef);
    EXPECT_TRUE(plainRef) << "without a particle system nothing is removed";
}

TEST_F(SceneryTest, SkyAndImageAreSetWhenTheyStart) {
    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::Sky);
    engine::GameObject::Create("Sky")->AddComponent<SkyboxChanger>()->_skybox = sky;
    auto* imageObject = engine::GameObject::Create("Image");
    imageObject->AddComponent<engine::RectTransform>();
    auto* image = imageObject->AddComponent<engine::Image>();
    image->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    imageObject->AddComponent<ImageColor>();
    // Both components act in this first frame: the sky goes into the global render settings and
    // the image's colour is overwritten with opaque white.
    Frame();
    EXPECT_EQ(engine::RenderSettings::Skybox(), sky);
    EXPECT_EQ(image->Color(), glm::vec4(1.0f));
}

class OrbitTest : public TankTest::TankFixture {
protected:
    void SetUp() override {
        pivot = engine::GameObject::Create("Pivot");
        auto* cam = engine::GameObject::Create("Camera", &pivot->GetTransform());
        orbit = cam->AddComponent<CameraOrbit>();
        InputFrame([] {});
    }
    // Moves the pointer by (dx, dy) pixels in one frame.
    void Move(float dx, float dy) {
        InputFrame([&] {
            // The input takes positions, not movements, so the helper adds to a running position
            // and the frame sees the difference.
            pointer += glm::vec2(dx, dy);
            Input::InjectPointerMove(pointer.x, pointer.y);
        });
    }
    // One frame with `units` of the scroll axis (ten wheel notches make one unit).
    void Scroll(float units) {
        InputFrame([&] { Input::InjectScroll(units / Input::ScrollAxisScale); });
    }

    engine::GameObject* pivot = nullptr;
    CameraOrbit* orbit = nullptr;
    glm::vec2 pointer{0, 0};  // where a fresh input state has the pointer
};

TEST_F(OrbitTest, PitchIsHeldWithinPlusMinus90Degrees) {
    // Pixels of pointer movement that make one degree, the inverse of sensitivity times axis
    // scale.
    const float unitsPerDegree = 1.0f / (orbit->MouseSensitivity * Input::PointerAxisScale);
    Move(30 * unitsPerDegree, 95 * unitsPerDegree);
    EXPECT_NEAR(orbit->LocalRotation().x, 30.0f, 1e-3);
    EXPECT_FLOAT_EQ(orbit->LocalRotation().y, 90.0f);
    // From the held 90 this asks for -120 and is held at -90. The held value is what gets stored,
    // so the next 45 degrees lead to -45; an unlimited sum would give 95 - 210 + 45 = -70.
    Move(0, -210 * unitsPerDegree);
    EXPECT_FLOAT_EQ(orbit->LocalRotation().y, -90.0f);
    Move(0, 45 * unitsPerDegree);
    EXPECT_NEAR(orbit->LocalRotation().y, -45.0f, 1e-3);

    // The pivot follows the wanted rotation with damping.
    for (int i = 0; i < 100; ++i) InputFrame([] {});
    EXPECT_NEAR(orbit->LocalRotation().y, -45.0f, 1e-3) << "no input, no change";
    // LocalRotation keeps yaw in x and pitch in y, while Euler takes the pitch first, hence the
    // swapped order.
    glm::quat wanted = engine::Mathf::Euler({-45.0f, 30.0f, 0.0f});
    EXPECT_LT(engine::Mathf::Angle(pivot->GetTransform().Rotation(), wanted), 0.1f);
}

TEST_F(OrbitTest, ScrollZoomsInProportionToTheDistanceWithin1_5And100) {
    EXPECT_FLOAT_EQ(orbit->CameraDistance(), 10.0f);
    // One unit moves the camera by 60% of its distance: 10 - 6 = 4, 4 - 2.4 = 1.6, and 1.6 - 0.96
    // = 0.64 is held at 1.5.
    const float expected[] = {4.0f, 1.6f, 1.5f};
    for (float d : expected) {
        Scroll(1.0f);
        EXPECT_NEAR(orbit->CameraDistance(), d, 1e-4) << d;
    }
    // Each step out multiplies the distance by 1.6, so from 1.5 the ninth step would reach about
    // 103 and is held at 100.
    for (int i = 0; i < 10; ++i) Scroll(-1.0f);
    EXPECT_FLOAT_EQ(orbit->CameraDistance(), 100.0f);
    Scroll(-1.0f);
    EXPECT_FLOAT_EQ(orbit->CameraDistance(), 100.0f) << "100 + 60 is held at 100";

    // The camera slides back along the pivot's backward axis.
    orbit->GetTransform().SetLocalPosition({3, 4, -5});
    for (int i = 0; i < 150; ++i) InputFrame([] {});
    EXPECT_NEAR(orbit->GetTransform().LocalPosition().z, -100.0f, 0.01f);
    EXPECT_EQ(orbit->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_EQ(orbit->GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(OrbitTest, LeftShiftSwitchesTheInputOffAndOn) {
    InputFrame([] { Input::InjectKeyDown(engine::Key::LeftShift); });
    EXPECT_TRUE(orbit->CameraDisabled);
    // Releasing the key doesn't toggle anything; it lets the press further down count as a new
    // one.
    InputFrame([] { Input::InjectKeyUp(engine::Key::LeftShift); });
    Scroll(1.0f);
    Move(100, 0);
    EXPECT_FLOAT_EQ(orbit->CameraDistance(), 10.0f);
    EXPECT_FLOAT_EQ(orbit->LocalRotation().x, 0.0f);

    InputFrame([] { Input::InjectKeyDown(engine::Key::LeftShift); });
    EXPECT_FALSE(orbit->CameraDisabled);
    Scroll(1.0f);
    // One step from 10 gives 4, so the scroll made while the input was off was dropped, not saved
    // up.
    EXPECT_NEAR(orbit->CameraDistance(), 4.0f, 1e-4);
}

TEST_F(OrbitTest, ACameraWithoutAParentSwitchesItselfOff) {
    // Created without a parent transform, unlike the camera in SetUp, so there is no pivot to
    // turn.
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<CameraOrbit>();
    Frame();
    EXPECT_FALSE(loose->Enabled());
    EXPECT_TRUE(log.HasContaining("has no parent to orbit around"));
}

}  // namespace
