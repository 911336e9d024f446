// Dropping food under the finger: one portion per first touch that begins on the water.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/RecordingAndroidBridge.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/domain/FeedActor.h"
#include "game/domain/FeedSpawner.h"
#include "tests/game/domain/DomainFixture.h"

using Aquarium::Domain::FeedActor;
using Aquarium::Domain::FeedSpawner;
using engine::Input;

namespace {

constexpr int ScreenWidth = 540;
constexpr int ScreenHeight = 960;

// A phone finger as the platform reports it (positions in pixels, origin bottom-left).
void Finger(engine::InputEvent::Type type, long long id, float x, float y) {
    engine::InputEvent e;
    e.type = type;
    e.finger = id;
    e.position = {x, y};
    Input::ProcessEvent(e);
}
void Down(long long id, float x, float y) { Finger(engine::InputEvent::Type::TouchDown, id, x, y); }
void Move(long long id, float x, float y) { Finger(engine::InputEvent::Type::TouchMove, id, x, y); }
void Up(long long id, float x, float y) { Finger(engine::InputEvent::Type::TouchUp, id, x, y); }

class FeedSpawnerTest : public DomainTest::DomainFixture {
protected:
    static constexpr const char* FeedTemplate = "Tests/Feed";

    FeedSpawnerTest() {
        engine::Screen::SetSize(ScreenWidth, ScreenHeight);
        engine::Resources::RegisterTemplate(FeedTemplate, [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("Feed", parent);
            go->AddComponent<FeedActor>();
            return go;
        });

        auto* cam = scene->CreateGameObject("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();

        // A 100 x 100 button in the bottom-left corner.
        auto* canvas = scene->CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* button = engine::GameObject::Create("Button", &canvas->GetTransform());
        auto* rect = button->AddComponent<engine::RectTransform>();
        rect->Place({0, 0}, {0, 0}, {100, 100});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({50, 50});
        button->AddComponent<engine::Image>();

        spawner = scene->CreateGameObject("FeedSpawner")->AddComponent<FeedSpawner>();
        spawner->feedPrefab = engine::Resources::LoadTemplate(FeedTemplate);
        Frame();  // everything starts
    }

    /// One frame of `dt` with fresh input state; `inject` feeds the frame's events.
    void Frame(
        const std::function<void()>& inject = [] {}, float dt = 0.02f) {
        Input::NewFrame();
        inject();
        clock->Advance(dt);
        rt.Step(dt);
        now += dt;
    }
    void Idle(double seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    /// Runs idle frames until `time` seconds of game time have passed since the fixture began.
    void RunUntil(double time) {
        while (now < time - 1e-6) Frame();
    }

    std::vector<engine::GameObject*> Portions() const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* go : scene->Objects())
            if (go->Name() == "Feed") out.push_back(go);
        return out;
    }

    // The device as a phone, so that a vibration the game asked for would show in its journal.
    std::shared_ptr<engine::RecordingAndroidBridge> phone = std::make_shared<engine::RecordingAndroidBridge>();
    engine::ScopedAndroidBridge phoneScope{phone};
    engine::Camera* camera = nullptr;
    FeedSpawner* spawner = nullptr;
    double now = 0;  // game time stepped by this fixture
};

}  // namespace

TEST_F(FeedSpawnerTest, OnlyTheBeginningOfTheFirstTouchOnTheWaterDropsFood) {
    struct Case {
        const char* name;
        std::vector<std::function<void()>> frames;  // one entry per frame, then the fingers are lifted
        size_t portions;
    };
    const Case cases[] = {
        {"a touch that begins on a button", {[] { Down(1, 50, 50); }, [] {}, [] { Up(1, 50, 50); }}, 0},
        {"a touch that begins on a button and slides onto the water",
         {[] { Down(1, 50, 50); }, [] { Move(1, 270, 480); }, [] { Move(1, 300, 500); }, [] { Up(1, 300, 500); }},
         0},
        {"a second finger on the water while the first rests on a button",
         {[] { Down(1, 50, 50); }, [] { Down(2, 270, 480); }, [] { Up(2, 270, 480); }, [] { Up(1, 50, 50); }},
         0},
        {"two fingers down at once, the first on a button",
         {[] {
              Down(1, 50, 50);
              Down(2, 270, 480);
          },
          [] {
              Up(1, 50, 50);
              Up(2, 270, 480);
          }},
         0},
        {"a tap on the water", {[] { Down(1, 270, 480); }, [] { Up(1, 270, 480); }}, 1},
        {"a tap released in the frame it began",
         {[] {
             Down(1, 270, 480);
             Up(1, 270, 480);
         }},
         1},
        {"a second finger added and lifted while the first is held on the water",
         {[] { Down(1, 270, 480); }, [] {}, [] { Down(2, 400, 700); }, [] { Move(2, 420, 720); },
          [] { Up(2, 420, 720); }, [] { Down(3, 200, 300); }, [] { Up(3, 200, 300); }, [] { Up(1, 270, 480); }},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (engine::GameObject* p : Portions()) engine::Object::DestroyImmediate(p);
        for (const auto& inject : c.frames) Frame(inject);
        Idle(0.1);
        EXPECT_EQ(Portions().size(), c.portions);
        // The haptics facade is silent on Android, tapped or not: nothing reaches the device.
        EXPECT_TRUE(phone->Calls().empty());
    }
}

TEST_F(FeedSpawnerTest, AHeldTouchDropsOnePortionOnly) {
    Frame([] { Down(1, 270, 480); });
    ASSERT_EQ(Portions().size(), 1u);
    EXPECT_EQ(spawner->TapPosition(), glm::vec3(270, 480, FeedSpawner::FeedPositionZ));
    // Three seconds held, wandering about, with a second finger coming and going meanwhile.
    for (int i = 0; i < 150; ++i)
        Frame([i] {
            Move(1, 270.0f + static_cast<float>(i % 20), 480.0f);
            if (i == 40) Down(2, 100, 800);
            if (i == 90) Up(2, 100, 800);
        });
    Frame([] { Up(1, 289, 480); });
    Idle(0.5);
    EXPECT_EQ(Portions().size(), 1u);
    EXPECT_EQ(spawner->TapPosition(), glm::vec3(270, 480, FeedSpawner::FeedPositionZ));
}

TEST_F(FeedSpawnerTest, TenQuickTapsDropTenPortionsEachGoneAMinuteAfterItsDrop) {
    std::vector<engine::Ref<engine::GameObject>> portions;
    double firstDrop = 0;
    // A tap every half second, each at its own spot.
    for (int i = 0; i < 10; ++i) {
        const float x = 150.0f + 25.0f * static_cast<float>(i);
        Frame([x] { Down(1, x, 480); });
        if (i == 0) firstDrop = now;
        ASSERT_EQ(Portions().size(), static_cast<size_t>(i + 1)) << "tap " << i;
        portions.emplace_back(Portions().back());
        EXPECT_NEAR(glm::length(portions.back()->GetTransform().Position() - camera->ScreenToWorldPoint({x, 480, 10})),
                    0.0f, 1e-4f);
        Frame([x] { Up(1, x, 480); });
        Idle(0.46);
    }
    // Drop i happened 0.5 i seconds after the first; each lives 60 s from its first frame.
    RunUntil(firstDrop + 59.9);
    for (auto& p : portions) EXPECT_TRUE(p);
    RunUntil(firstDrop + 60.1);
    EXPECT_FALSE(portions[0]);
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(portions[i]) << i;
    RunUntil(firstDrop + 62.1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<bool>(portions[i]), i > 4) << i;
    RunUntil(firstDrop + 64.6);
    for (auto& p : portions) EXPECT_FALSE(p);
    EXPECT_TRUE(Portions().empty());
}

TEST_F(FeedSpawnerTest, WithTheCameraTurnedFoodLandsUnderTheFingerTenUnitsInFront) {
    // An orbit rig: the camera sits 10 units behind a pivot that is turned 40 degrees in yaw and
    // 25 in pitch, and lifted off the origin.
    auto* pivot = scene->CreateGameObject("Pivot");
    pivot->GetTransform().SetPosition({1, 2, 3});
    pivot->GetTransform().SetLocalEulerAngles({25, 40, 0});
    camera->GetTransform().SetParent(&pivot->GetTransform(), false);
    camera->GetTransform().SetLocalPosition({0, 0, -10});
    camera->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));

    const glm::vec2 finger{400, 700};
    Frame([&] { Down(1, finger.x, finger.y); });
    auto portions = Portions();
    ASSERT_EQ(portions.size(), 1u);
    const glm::vec3 food = portions[0]->GetTransform().Position();

    const engine::Transform& cam = camera->GetTransform();
    EXPECT_NEAR(glm::dot(food - cam.Position(), cam.Forward()), 10.0f, 1e-3f) << "10 units in front of the camera";
    const glm::vec3 onScreen = camera->WorldToScreenPoint(food);
    EXPECT_NEAR(onScreen.x, finger.x, 0.01f);
    EXPECT_NEAR(onScreen.y, finger.y, 0.01f);
    // The turn matters: an unturned camera at the same place would have put it elsewhere.
    EXPECT_GT(glm::length(food - (cam.Position() + glm::vec3(0, 0, 10))), 1.0f);
}

TEST_F(FeedSpawnerTest, WithoutAMainCameraATapDropsNothingAndSaysSo) {
    engine::Object::DestroyImmediate(&camera->GetGameObject());
    Frame([] { Down(1, 270, 480); });
    EXPECT_TRUE(Portions().empty());
    EXPECT_TRUE(log.HasContaining("no main camera"));
}
