// How the tank is seen, lit and answered: the framing at phone and desktop window shapes, the
// farthest zoom, the newborn's size on screen, the soft pools of light, and the feedback of a tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/TankView.h"
#include "game/content/TapFeedback.h"
#include "game/content/TreasureBoxTemplate.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/BackgroundController.h"
#include "game/domain/CameraOrbit.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "game/framework/SoundManager.h"
#include "tests/game/content/GameSceneHarness.h"

using GameSceneTesting::GameSceneHarness;

namespace {

constexpr int GrownDays = 30;

struct WindowSize {
    int width, height;
};
const WindowSize Windows[] = {{540, 960}, {1280, 720}};

struct TankViewTest : testing::Test, GameSceneHarness {
    [[nodiscard]] static bool InView(const glm::vec3& s) {
        return s.z > 0.0f && s.x >= 0.0f && s.x <= static_cast<float>(engine::Screen::Width()) && s.y >= 0.0f &&
               s.y <= static_cast<float>(engine::Screen::Height());
    }
    void Resize(const WindowSize& w) {
        engine::Screen::SetSize(w.width, w.height);
        Frame();
    }
    // Screen-space bounds of every drawn vertex of one object and its children, in pixels.
    [[nodiscard]] glm::vec4 ScreenBounds(engine::GameObject* go) const {
        glm::vec4 b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        std::vector<engine::GameObject*> todo{go};
        while (!todo.empty()) {
            engine::GameObject* g = todo.back();
            todo.pop_back();
            for (engine::Transform* t : g->GetTransform().Children()) todo.push_back(&t->GetGameObject());
            auto* r = g->GetComponent<engine::MeshRenderer>();
            if (!r || !r->GetMesh() || !g->ActiveInHierarchy()) continue;
            const glm::mat4 m = g->GetTransform().LocalToWorldMatrix();
            for (const glm::vec3& p : r->GetMesh()->Positions()) {
                const glm::vec3 s = ScreenPoint(glm::vec3(m * glm::vec4(p, 1.0f)));
                b = {std::min(b.x, s.x), std::min(b.y, s.y), std::max(b.z, s.x), std::max(b.w, s.y)};
            }
        }
        return b;
    }
    engine::Camera* Camera() { return engine::Camera::Main(); }
};

TEST_F(TankViewTest, TheReturnCubeAndTheTreasureSpotStayInViewAtPhoneAndDesktopShapes) {
    StartGame(Owning(10, GrownDays));
    for (const WindowSize& w : Windows) {
        Resize(w);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner{(i & 1) ? 5.0f : -5.0f, (i & 2) ? 5.0f : -5.0f, (i & 4) ? 5.0f : -5.0f};
            EXPECT_TRUE(InView(ScreenPoint(corner))) << w.width << "x" << w.height << " corner " << i;
        }
        EXPECT_TRUE(InView(ScreenPoint({-15.8f, 17.82f, 16.32f}))) << w.width << "x" << w.height;
        // Framed tightly: the cube's front face spans a good part of the screen side that limits it
        // (on a wide window less: the treasure spot high at the back must show below the header).
        const glm::vec3 left = ScreenPoint({-5, 0, -5}), right = ScreenPoint({5, 0, -5});
        const glm::vec3 low = ScreenPoint({0, -5, -5}), high = ScreenPoint({0, 5, -5});
        const float span =
            std::max((right.x - left.x) / static_cast<float>(w.width), (high.y - low.y) / static_cast<float>(w.height));
        EXPECT_GT(span, w.width < w.height ? 0.55f : 0.4f) << w.width << "x" << w.height;
    }
}

TEST_F(TankViewTest, AtTheFarthestZoomTheTankIsStillInViewAndInsideTheFarClip) {
    StartGame();
    engine::Input::NewFrame();
    engine::Input::InjectKeyDown(engine::Key::LeftShift);  // orbit input on
    Frame();
    engine::Input::InjectKeyUp(engine::Key::LeftShift);
    auto* orbit = Camera()->GetGameObject().GetComponent<Aquarium::Domain::CameraOrbit>();
    ASSERT_NE(orbit, nullptr);
    ASSERT_FALSE(orbit->CameraDisabled);
    for (int i = 0; i < 200 && orbit->CameraDistance() < Aquarium::Domain::CameraOrbit::MaxDistance; ++i) {
        engine::Input::NewFrame();
        engine::Input::InjectScroll(-1.0f);
        Frame();
    }
    engine::Input::NewFrame();
    ASSERT_EQ(orbit->CameraDistance(), Aquarium::Domain::CameraOrbit::MaxDistance);
    RunFor(3.0);  // the camera settles at the far limit
    const glm::vec3 centre = ScreenPoint({0, 0, 0});
    EXPECT_TRUE(InView(centre));
    EXPECT_LT(centre.z, Camera()->FarClipPlane()) << "the tank is not clipped away";
    EXPECT_LT(ScreenPoint({0, 0, 31}).z, Camera()->FarClipPlane()) << "nor the backdrop behind it";
}

TEST_F(TankViewTest, ANewbornIsAtLeastSixtyPixelsTallOnAPhoneScreen) {
    StartGame();
    std::vector<engine::GameObject*> shown = ShownJellyfish();
    ASSERT_EQ(shown.size(), 1u);
    float smallest = std::numeric_limits<float>::max();
    for (int sample = 0; sample < 20; ++sample) {
        const glm::vec4 b = ScreenBounds(shown[0]);
        smallest = std::min(smallest, b.w - b.y);
        RunFor(1.0);
    }
    std::printf("newborn height on 540x960: at least %.0f px over 20 s\n", smallest);
    EXPECT_GE(smallest, 60.0f);
}

TEST_F(TankViewTest, TenGrownJellyfishSpreadAcrossTheWaterIncludingItsUpperHalf) {
    StartGame(Owning(10, GrownDays));
    ASSERT_EQ(ShownJellyfish().size(), 10u);
    for (const WindowSize& w : Windows) {
        Resize(w);
        const float width = static_cast<float>(w.width), height = static_cast<float>(w.height);
        // Cells of the visible water (the screen above the sand behind the tank's centre) that a
        // jellyfish's body covered at some moment of a minute.
        constexpr int Cols = 12, Rows = 12;
        const float sandLine = std::max(0.0f, ScreenPoint({0.0f, -10.0f, 0.0f}).y);
        const int firstRow = std::clamp(static_cast<int>(std::ceil(sandLine / height * Rows)), 0, Rows - 1);
        std::set<int> covered;
        for (int sample = 0; sample < 60; ++sample) {
            for (engine::GameObject* j : ShownJellyfish()) {
                const glm::vec4 b = ScreenBounds(j);
                if (b.w / height * Rows < static_cast<float>(firstRow)) continue;
                const int x0 = std::clamp(static_cast<int>(b.x / width * Cols), 0, Cols - 1);
                const int x1 = std::clamp(static_cast<int>(b.z / width * Cols), 0, Cols - 1);
                const int y0 = std::clamp(static_cast<int>(b.y / height * Rows), firstRow, Rows - 1);
                const int y1 = std::clamp(static_cast<int>(b.w / height * Rows), firstRow, Rows - 1);
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) covered.insert(y * Cols + x);
            }
            RunFor(1.0);
        }
        const int waterRows = Rows - firstRow;
        int upper = 0;
        for (int cell : covered)
            if (cell / Cols >= Rows / 2) ++upper;
        const float share = static_cast<float>(covered.size()) / static_cast<float>(Cols * waterRows);
        const float upperShare = static_cast<float>(upper) / (Cols * Rows / 2);
        std::printf(
            "%dx%d: ten grown jellyfish over a minute cover %.0f %% of the visible water (%d of %d rows "
            "above the sand), %.0f %% of the screen's upper half\n",
            w.width, w.height, 100.0f * share, waterRows, Rows, 100.0f * upperShare);
        // Held on the phone screen the game is made for; the wide window's figures are printed, as
        // the treasure spot high at the back keeps its tank lower and narrower there.
        if (w.width < w.height) {
            EXPECT_GT(share, 0.5f) << "most of the water";
            EXPECT_GT(upperShare, 0.35f) << "not only its lower part";
        }
    }
}

TEST_F(TankViewTest, ThePoolsOfLightArePaleTintsThatStillFollowTheColourCycle) {
    StartGame();
    auto* lights = rt.FindObjectOfType<Aquarium::Domain::BackgroundController>();
    ASSERT_NE(lights, nullptr);
    auto* changer = rt.FindObjectOfType<Aquarium::Domain::BackgroundChanger>();
    ASSERT_NE(changer, nullptr);
    for (int background = 1; background <= 4; ++background) {
        changer->ChangeBackground(background);
        std::set<int> strongest;  // which channel leads, over a whole cycle
        for (int step = 0; step < 90; ++step) {
            RunFor(0.5);
            for (engine::Light* l : engine::Light::All()) {
                if (l->Type() != engine::LightType::Spot) continue;
                const glm::vec3 c = glm::vec3(l->Color()) * l->Intensity();
                const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
                ASSERT_GT(hi, 0.0f);
                EXPECT_LE((hi - lo) / hi, 0.5f) << "background " << background << ": a soft tint, never pure";
                EXPECT_LE(hi, 1.0f) << "background " << background << ": never glaring";
                EXPECT_GE(hi, 0.4f) << "background " << background << ": still a light";
                strongest.insert(c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2));
            }
        }
        EXPECT_EQ(strongest.size(), 3u) << "background " << background << ": red, green and blue phases all show";
    }
}

TEST_F(TankViewTest, ATapPlaysTheTapSoundAndRaisesAHeartWithTheHeartsItEarned) {
    StartGame(Owning(3));
    auto* sound = rt.FindObjectOfType<Aquarium::Framework::SoundManager>();
    ASSERT_NE(sound, nullptr);
    auto playing = [&](const std::string& name) {
        int n = 0;
        for (auto* s : sound->GetGameObject().GetComponents<engine::AudioSource>())
            if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == name) ++n;
        return n;
    };
    ASSERT_EQ(playing(Aquarium::Content::TapSoundName), 0);
    Tap(270, 600);
    EXPECT_EQ(playing(Aquarium::Content::TapSoundName), 1);

    engine::GameObject* heart = Named(Aquarium::Content::TapHeartName);
    ASSERT_NE(heart, nullptr);
    auto* text = heart->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetText().find("+3"), std::string::npos) << text->GetText();
    EXPECT_FALSE(text->RaycastTarget()) << "the next tap on the same spot still reaches the water";
    const float y0 = engine::RectTransform::Of(*heart).AnchoredPosition().y;
    RunFor(0.5);
    EXPECT_GT(engine::RectTransform::Of(*heart).AnchoredPosition().y, y0) << "it rises";
    RunFor(1.0);
    EXPECT_EQ(CountNamed(Aquarium::Content::TapHeartName), 0) << "and is gone";
}

TEST_F(TankViewTest, ATreasureBoxShimmersWhenItAppearsAndBobsAtItsSpot) {
    StartGame();
    auto* sound = rt.FindObjectOfType<Aquarium::Framework::SoundManager>();
    auto* spawner = rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(spawner, nullptr);
    spawner->Spawn();
    Frame();
    int shimmering = 0;
    for (auto* s : sound->GetGameObject().GetComponents<engine::AudioSource>())
        if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == Aquarium::Content::TreasureSoundName) ++shimmering;
    EXPECT_EQ(shimmering, 1);

    engine::GameObject* box = Named("TreasureBox");
    ASSERT_NE(box, nullptr);
    engine::GameObject* model = nullptr;
    for (engine::Transform* t : box->GetTransform().Children())
        if (t->GetGameObject().Name() == "Model") model = &t->GetGameObject();
    ASSERT_NE(model, nullptr);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 40; ++i) {
        RunFor(0.1);
        lo = std::min(lo, model->GetTransform().Position().y);
        hi = std::max(hi, model->GetTransform().Position().y);
        EXPECT_EQ(box->GetTransform().Position(), glm::vec3(-15.8f, 17.82f, 16.32f)) << "the box keeps its spot";
    }
    EXPECT_GT(hi - lo, 0.2f) << "the chest bobs";
}

}  // namespace
