/*
 * Feeds pointer and finger events in frame by frame and checks what each of them reaches: hearts,
 * tap effects, food, the reported touch phase or the orbiting camera. TapTest adds a camera and a
 * small button to the tank and counts announced taps through a subscription; RoutedTouchTest lays
 * a panel over the water and adds a food spawner. Both finish their set-up with a frame, so that
 * the components have started before the first input. The tests read hearts, food and taps
 * beforehand and compare the difference, and they release a press before making a new one, because
 * phases carry over from one frame to the next.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/domain/CameraOrbit.h"
#include "game/domain/FeedActor.h"
#include "game/domain/FeedSpawner.h"
#include "game/domain/TouchManager.h"
#include "tests/game/tank/TankFixture.h"

using Aquarium::Domain::TouchInfo;
using Aquarium::Domain::TouchManager;
using engine::Input;

namespace {

class TapTest : public TankTest::TankFixture {
protected:
    void SetUp() override {
        BuildPopulation();
        auto* cam = engine::GameObject::Create("Main Camera");
        // From z = -10 the camera looks along +z, so a point 10 units in front of it lies in the
        // plane z = 0. The check of the tap effect's position relies on this.
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        tap->SetMainCamera(camera);

        // A 100 x 100 button in the bottom-left corner.
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* button = engine::GameObject::Create("Button", &canvas->GetTransform());
        button->AddComponent<engine::RectTransform>()->Place({0, 0}, {0, 0}, {100, 100});
        button->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
        // With the pivot in its middle and a size of 100, a centre at (50, 50) makes the button
        // cover 0 to 100 on both axes. The tests press its centre to hit it.
        button->GetComponent<engine::RectTransform>()->SetAnchoredPosition({50, 50});
        button->AddComponent<engine::Image>();
        canvasObject = canvas;

        subscription = tap->TapEvent().Subscribe([this](const engine::Unit&) { ++taps; });
        Frame();  // everything starts
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* canvasObject = nullptr;
    int taps = 0;
    // Declared after taps and therefore destroyed before it. The handler writes to taps through
    // the captured this.
    engine::Subscription subscription;
};

TEST_F(TapTest, ATapOnTheWaterAnnouncesItShowsEffectsAndEarnsAHeartPerOwnedJellyfish) {
    // Sets how many are owned and how many are shown, both to 3. The hearts are counted against
    // the first number and the effects on the jellyfish against the second.
    save->Save("NumberOfJellyFish1", 3);
    save->SaveCurrentJellyfishDisplayNum(1, 3);
    changer->CreateJellyfishes();
    int feedUpdates = 0;
    auto feed = save->FeedUpdated.Add([&] { ++feedUpdates; });
    const int hearts = save->GetHeartPoint();

    InputFrame([] { Input::InjectPointerDown(270, 480); });
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(save->GetHeartPoint(), hearts + 3);
    EXPECT_EQ(feedUpdates, 1);

    auto effects = ObjectsNamed("TapEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(effects[0]->ActiveSelf());
    // The camera stands at z = -10 and the depth asked for is 10, so the expected point has z = 0,
    // as the check after the next one confirms.
    glm::vec3 expected = camera->ScreenToWorldPoint({270, 480, 10});
    EXPECT_NEAR(glm::length(effects[0]->GetTransform().Position() - expected), 0.0f, 1e-4f);
    EXPECT_NEAR(effects[0]->GetTransform().Position().z, 0.0f, 1e-4f) << "10 units in front of the camera";

    // One effect at each visible jellyfish, just in front of it.
    auto jellyEffects = ObjectsNamed("JellyTapEffect");
    ASSERT_EQ(jellyEffects.size(), 3u);
    auto all = Jellyfish();
    // Pairs effects and jellyfish by index, so the effects have to be created in the order in
    // which Jellyfish() lists the animals. The small step of 0.01 towards negative z is towards
    // the camera, which keeps the effect from being hidden by the body.
    for (int k = 0; k < 3; ++k) {
        glm::vec3 at = all[k]->GetTransform().Position() - glm::vec3(0, 0, 0.01f);
        EXPECT_NEAR(glm::length(jellyEffects[k]->GetTransform().Position() - at), 0.0f, 1e-5f) << k;
    }

    // Holding the finger still or moving it earns nothing more.
    InputFrame([] {});
    InputFrame([] { Input::InjectPointerMove(300, 500); });
    InputFrame([] { Input::InjectPointerUp(300, 500); });
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(save->GetHeartPoint(), hearts + 3);
    EXPECT_EQ(ObjectsNamed("TapEffect").size(), 1u);
}

TEST_F(TapTest, ATouchThatBeginsOnAButtonIsNoAquariumTap) {
    changer->CreateJellyfishes();
    const int hearts = save->GetHeartPoint();
    InputFrame([] { Input::InjectPointerDown(50, 50); });
    // The finger slides off the button and is lifted over open water. Where the touch began
    // decides, so neither the move nor the release may count as a tap.
    InputFrame([] { Input::InjectPointerMove(270, 480); });
    InputFrame([] { Input::InjectPointerUp(270, 480); });
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(save->GetHeartPoint(), hearts);
    EXPECT_TRUE(ObjectsNamed("TapEffect").empty());
    EXPECT_TRUE(ObjectsNamed("JellyTapEffect").empty());
}

TEST_F(TapTest, APressOutsideTheWindowOrAtNaNEarnsNothing) {
    save->Save("NumberOfJellyFish1", 3);
    changer->CreateJellyfishes();
    const int hearts = save->GetHeartPoint();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The window is 540 by 960, so valid coordinates run from 0 up to but not including those
    // sizes: 540 and 960 are already outside, 539 and 959 still inside. NaN is listed because it
    // compares false with everything, so a check that only asks whether a value is too small or
    // too large would let it through.
    const glm::vec2 outside[] = {{-1, 480}, {540, 480}, {270, -0.5f}, {270, 960}, {nan, 480}, {270, nan}, {inf, 480}};
    for (glm::vec2 p : outside) {
        InputFrame([p] { Input::InjectPointerDown(p.x, p.y); });
        // Releasing after each press makes the next one a new touch. Without it the later points
        // would be no more than a held finger.
        InputFrame([p] { Input::InjectPointerUp(p.x, p.y); });
    }
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(save->GetHeartPoint(), hearts);
    // The last pixel inside still counts.
    InputFrame([] { Input::InjectPointerDown(539, 959); });
    EXPECT_EQ(taps, 1);
    // Only the number owned was saved in this test, and the tap still earns 3, so hearts do not
    // wait for a display number to be set.
    EXPECT_EQ(save->GetHeartPoint(), hearts + 3);
}

TEST_F(TapTest, WithoutACameraTheTapStillCountsButShowsNoEffectUnderTheFinger) {
    tap->SetMainCamera(nullptr);
    const int hearts = save->GetHeartPoint();
    InputFrame([] { Input::InjectPointerDown(270, 480); });
    EXPECT_EQ(taps, 1);
    // No number is saved here, so this is what the fixture's starting population earns.
    EXPECT_EQ(save->GetHeartPoint(), hearts + 1);
    EXPECT_TRUE(ObjectsNamed("TapEffect").empty());
}

TEST_F(TapTest, TheUiCheckTakesNoTouchAsOverTheUi) {
    Aquarium::Domain::PointOverUIChecker checker;
    Input::NewFrame();
    // No touch is reported as over the UI. A caller that acts only when the answer is false
    // therefore does nothing in a frame without a finger, with no separate check.
    EXPECT_TRUE(checker.IsPointerOverUI()) << "no touch at all";
    InputFrame([] { Input::InjectPointerDown(50, 50); });
    EXPECT_TRUE(checker.IsPointerOverUI());
    InputFrame([] { Input::InjectPointerUp(50, 50); });
    InputFrame([] { Input::InjectPointerDown(400, 800); });
    EXPECT_FALSE(checker.IsPointerOverUI());
}

TEST_F(TapTest, TouchManagerReportsTheFirstTouchAndNoneAs99) {
    TouchManager* touches = TouchManager::Instance();
    ASSERT_NE(touches, nullptr);
    EXPECT_EQ(static_cast<int>(TouchInfo::None), 99);

    Input::NewFrame();
    // A marker value. GetTouchPosition must return zero without a touch and yet leave this field
    // as it was, which would not show if the field were zero already.
    touches->TouchPosition = {1, 2, 3};
    EXPECT_EQ(touches->GetTouch(), TouchInfo::None);
    EXPECT_EQ(touches->GetTouchPosition(), glm::vec3(0.0f));
    EXPECT_EQ(touches->TouchPosition, glm::vec3(1, 2, 3)) << "left alone without a touch";

    struct Step {
        std::function<void()> inject;
        TouchInfo phase;
    };
    // One finger's life, a frame per step, and the order matters: Stationary and Moved need the
    // press before them. Ended lasts a single frame, and the empty frame after it reports None.
    const Step steps[] = {
        {[] { Input::InjectPointerDown(100, 200); }, TouchInfo::Began},
        {[] {}, TouchInfo::Stationary},
        {[] { Input::InjectPointerMove(120, 210); }, TouchInfo::Moved},
        {[] { Input::InjectPointerUp(120, 210); }, TouchInfo::Ended},
        {[] {}, TouchInfo::None},
    };
    for (const Step& s : steps) {
        InputFrame(s.inject);
        EXPECT_EQ(touches->GetTouch(), s.phase);
    }
    InputFrame([] { Input::InjectPointerDown(100, 200); });
    // The stored position carries a z of 10 beside the pixel coordinates. It serves as the depth
    // when the point is turned into a world position, as the next check shows.
    EXPECT_EQ(touches->GetTouchPosition(), glm::vec3(100, 200, 10));
    EXPECT_EQ(touches->TouchPosition, glm::vec3(100, 200, 10));
    EXPECT_NEAR(glm::length(touches->GetTouchWorldPosition(*camera) - camera->ScreenToWorldPoint({100, 200, 10})), 0,
                1e-5);
    touches->Initialize();
    EXPECT_EQ(touches->TouchPosition, glm::vec3(0.0f));
}

// Stands in for a full-screen advert: it covers every point while shown.
class FullScreenOverlay : public engine::InputCapturer {
public:
    // The answer holds one flag for each point asked about, in the same order, so its size has to
    // follow the request.
    std::vector<bool> ClaimPoints(const std::vector<glm::vec2>& points) override {
        return std::vector<bool>(points.size(), true);
    }
};

// A settings-like panel in the middle of the water, food dropping and tap handling together.
class RoutedTouchTest : public TapTest {
protected:
    static constexpr const char* FeedTemplate = "Tests/Feed";
    void SetUp() override {
        // Runs first, because the panel below is attached to the canvas that it creates.
        TapTest::SetUp();
        // The template has to be registered before LoadTemplate asks for it by the same name. The
        // objects it makes are called Feed, which is what the tests count.
        engine::Resources::RegisterTemplate(FeedTemplate, [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("Feed", parent);
            go->AddComponent<Aquarium::Domain::FeedActor>();
            return go;
        });
        auto* panel = engine::GameObject::Create("Panel", &canvasObject->GetTransform());
        auto* rect = panel->AddComponent<engine::RectTransform>();
        rect->Place({0, 0}, {0, 0}, {300, 200});
        rect->SetPivot({0.5f, 0.5f});
        // Centred at (270, 480) with a size of 300 by 200, the panel covers x 120 to 420 and y 380
        // to 580. So (121, 381) is just inside, and (270, 300) is open water below it.
        rect->SetAnchoredPosition({270, 480});
        panel->AddComponent<engine::Image>();
        auto* spawner = engine::GameObject::Create("FeedSpawner")->AddComponent<Aquarium::Domain::FeedSpawner>();
        spawner->feedPrefab = engine::Resources::LoadTemplate(FeedTemplate);
        save->Save("NumberOfJellyFish1", 2);
        save->SaveCurrentJellyfishDisplayNum(1, 2);
        changer->CreateJellyfishes();
        Frame();
    }
    // The capturer outlives a test, while the overlay is a local of the test that shows it. The
    // last routing case ends with the overlay still installed, so without this the next test would
    // call through a pointer to a destroyed object.
    void TearDown() override { engine::Input::SetCapturer(engine::InputCapture::Overlay, nullptr); }
};

TEST_F(RoutedTouchTest, OnlyTouchesNobodyCapturedDropFoodAndEarnHearts) {
    FullScreenOverlay advert;
    struct Case {
        const char* what;
        glm::vec2 at;
        bool panelTookIt;  // the debug panel captured the press
        bool advertShown;
        bool reachesWater;
    };
    const Case cases[] = {
        {"on the UI panel over the water", {270, 480}, false, false, false},
        {"just inside the panel's edge", {121, 381}, false, false, false},
        {"beside the panel", {270, 300}, false, false, true},
        {"beside the panel, taken by the debug panel", {270, 300}, true, false, false},
        {"beside the panel, under a full-screen advert", {270, 300}, false, true, false},
        {"on the UI panel, under a full-screen advert", {270, 480}, false, true, false},
    };
    for (const Case& c : cases) {
        engine::Input::SetCapturer(engine::InputCapture::Overlay, c.advertShown ? &advert : nullptr);
        // Read again for every case, since the one that reaches the water changes all three values
        // for those after it.
        const int hearts = save->GetHeartPoint();
        const size_t food = ObjectsNamed("Feed").size();
        const int tapsBefore = taps;
        InputFrame([&] {
            // Built by hand because the captured flag has to be set on the event itself;
            // InjectPointerDown takes just a position.
            engine::InputEvent down;
            down.type = engine::InputEvent::Type::MouseDown;
            down.position = c.at;
            down.captured = c.panelTookIt;
            Input::ProcessEvent(down);
        });
        EXPECT_EQ(ObjectsNamed("Feed").size(), food + (c.reachesWater ? 1u : 0u)) << c.what;
        // Two jellyfish are owned, so a tap that reaches the water earns 2. Food, hearts and tap
        // count must agree: a touch is either the water's for all three or for none.
        EXPECT_EQ(save->GetHeartPoint(), hearts + (c.reachesWater ? 2 : 0)) << c.what;
        EXPECT_EQ(taps, tapsBefore + (c.reachesWater ? 1 : 0)) << c.what;
        InputFrame([&] { Input::InjectPointerUp(c.at.x, c.at.y); });
        // An empty frame after the release, so the next case does not begin while this touch is
        // still reported as ended.
        InputFrame([] {});
    }
}

TEST_F(RoutedTouchTest, TheUiIsHitTestedOncePerFrame) {
    // Tap handling, food dropping, the UI check and the event system all want to know whether
    // the touch is over the UI; one walk of the UI answers them all.
    engine::EventSystem& events = engine::EventSystem::Current();
    for (glm::vec2 at : {glm::vec2(270, 480), glm::vec2(270, 300)}) {
        // The counter is a running total, so the number is taken before each frame and the
        // difference checked. Press and release are measured apart, as both are frames in which
        // several parts ask.
        long long before = events.HitTestCount();
        InputFrame([&] { Input::InjectPointerDown(at.x, at.y); });
        EXPECT_EQ(events.HitTestCount() - before, 1) << "press at " << at.y;
        before = events.HitTestCount();
        InputFrame([&] { Input::InjectPointerUp(at.x, at.y); });
        EXPECT_EQ(events.HitTestCount() - before, 1) << "release at " << at.y;
    }
    EXPECT_EQ(ObjectsNamed("Feed").size(), 1u) << "only the press beside the panel dropped food";
}

TEST_F(RoutedTouchTest, TheCameraOrbitsOnlyWithWhatTheUiDidNotTake) {
    auto* pivot = engine::GameObject::Create("Pivot");
    auto* orbit = engine::GameObject::Create("OrbitCamera", &pivot->GetTransform())
                      ->AddComponent<Aquarium::Domain::CameraOrbit>();
    Frame();
    auto drag = [&](glm::vec2 from, glm::vec2 to) {
        // The pointer is brought to the start in a frame of its own, before the yaw is read. The
        // way there is then not mistaken for part of the drag.
        InputFrame([&] { Input::InjectPointerMove(from.x, from.y); });
        const float yaw = orbit->LocalRotation().x;
        InputFrame([&] { Input::InjectPointerDown(from.x, from.y); });
        InputFrame([&] { Input::InjectPointerMove(to.x, to.y); });
        InputFrame([&] { Input::InjectPointerUp(to.x, to.y); });
        return orbit->LocalRotation().x - yaw;
    };
    EXPECT_EQ(drag({200, 480}, {300, 480}), 0.0f) << "a drag on the panel";
    EXPECT_GT(drag({200, 300}, {300, 480}), 0.0f) << "a drag from the water, even onto the panel";

    // A wheel event carries no position here, so the pointer is moved first; where it rests
    // decides who gets the scroll.
    InputFrame([] { Input::InjectPointerMove(270, 480); });
    InputFrame([] { Input::InjectScroll(10.0f); });
    EXPECT_FLOAT_EQ(orbit->CameraDistance(), 10.0f) << "wheel over the panel";
    InputFrame([] { Input::InjectPointerMove(270, 300); });
    InputFrame([] { Input::InjectScroll(10.0f); });
    EXPECT_LT(orbit->CameraDistance(), 10.0f) << "wheel over the water";
}

// Sends a touch event with a finger number of its own, which the pointer helpers do not take. The
// number must stay the same from down to up, since it is what tells two fingers apart.
void Finger(engine::InputEvent::Type type, long long finger, glm::vec2 at) {
    engine::InputEvent e;
    e.type = type;
    e.finger = finger;
    e.position = at;
    Input::ProcessEvent(e);
}

TEST_F(RoutedTouchTest, TwoFingersTapTheFreeViewOnAndOffAndPinchItsDistanceOnlyWhenItIsOn) {
    using Type = engine::InputEvent::Type;
    auto* pivot = engine::GameObject::Create("Pivot");
    auto* orbit = engine::GameObject::Create("OrbitCamera", &pivot->GetTransform())
                      ->AddComponent<Aquarium::Domain::CameraOrbit>();
    orbit->CameraDisabled = true;  // as the tank starts
    Frame();
    // Both fingers go down in one frame and up in the next, without moving. The empty frame at the
    // end lets the tap finish before the caller looks at the result.
    auto twoFingerTap = [&](glm::vec2 a, glm::vec2 b) {
        InputFrame([&] {
            Finger(Type::TouchDown, 11, a);
            Finger(Type::TouchDown, 12, b);
        });
        InputFrame([&] {
            Finger(Type::TouchUp, 11, a);
            Finger(Type::TouchUp, 12, b);
        });
        InputFrame([] {});
    };
    // Fingers 100 px apart spread to 200, then (the first one moving) pinch to 50.
    auto pinch = [&](float y) {
        InputFrame([&] {
            Finger(Type::TouchDown, 21, {200, y});
            Finger(Type::TouchDown, 22, {300, y});
        });
        InputFrame([&] {
            Finger(Type::TouchMove, 21, {150, y});
            Finger(Type::TouchMove, 22, {350, y});
        });
        const float spread = orbit->CameraDistance();
        // Only the first finger moves, from 150 to 300, while the other rests at 350. The span
        // shrinks from 200 to 50 pixels.
        InputFrame([&] { Finger(Type::TouchMove, 21, {300, y}); });
        const float pinched = orbit->CameraDistance();
        InputFrame([&] {
            Finger(Type::TouchUp, 21, {300, y});
            Finger(Type::TouchUp, 22, {350, y});
        });
        InputFrame([] {});
        return std::pair{spread, pinched};
    };

    auto [spread, pinched] = pinch(300);
    EXPECT_EQ(spread, 10.0f) << "a pinch with the free view off";
    EXPECT_EQ(pinched, 10.0f);
    EXPECT_TRUE(orbit->CameraDisabled) << "a pinch is no tap";

    twoFingerTap({200, 300}, {300, 300});
    ASSERT_FALSE(orbit->CameraDisabled) << "a two-finger tap on the water frees the view";
    const float yaw = orbit->LocalRotation().x;
    std::tie(spread, pinched) = pinch(300);
    // The distance goes inversely with the span. Spreading from 100 to 200 pixels takes 10 to 10 *
    // 100 / 200 = 5, and closing to 50 takes 5 to 5 * 200 / 50 = 20.
    EXPECT_FLOAT_EQ(spread, 5.0f) << "spreading to twice the span halves the distance";
    EXPECT_FLOAT_EQ(pinched, 20.0f) << "pinching to a quarter of it takes the camera four times as far";
    EXPECT_FALSE(orbit->CameraDisabled);
    EXPECT_EQ(orbit->LocalRotation().x, yaw) << "the first finger of a pinch does not turn the view";

    // Each pinch ends at half its starting span and so at twice the distance. Unlimited, three of
    // them would take 20 to 160; the camera has to stop exactly at MaxDistance instead.
    for (int i = 0; i < 3; ++i) pinch(300);
    EXPECT_EQ(orbit->CameraDistance(), Aquarium::Domain::CameraOrbit::MaxDistance) << "held at the farthest";

    // Both points lie at y = 480 within the panel's width. The free view stays on, so the same
    // gesture must not toggle it when the UI owns the fingers.
    twoFingerTap({200, 480}, {300, 480});
    EXPECT_FALSE(orbit->CameraDisabled) << "two fingers on the panel are the panel's";
    twoFingerTap({200, 300}, {300, 300});
    EXPECT_TRUE(orbit->CameraDisabled) << "a second two-finger tap fixes the view again";

    // Two fingers held longer than a tap do nothing.
    InputFrame([&] {
        Finger(Type::TouchDown, 31, {200, 300});
        Finger(Type::TouchDown, 32, {300, 300});
    });
    // Thirty still frames make the hold too long for a tap. The fingers never move, so time alone
    // has to tell the two apart.
    for (int i = 0; i < 30; ++i) InputFrame([] {});
    InputFrame([&] {
        Finger(Type::TouchUp, 31, {200, 300});
        Finger(Type::TouchUp, 32, {300, 300});
    });
    InputFrame([] {});
    EXPECT_TRUE(orbit->CameraDisabled) << "a long two-finger hold is no tap";
}

}  // namespace
