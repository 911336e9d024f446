// The game scene as the player sees it, rendered headless at the phone's 540x960: every shown
// jellyfish stands out from the water, the four backgrounds look clearly different, and the
// treasure box shows at its spot. With ONDELLE_SHOT_DIR set, the frames are also written there
// as PNG files for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/render/ScreenCapture.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "tests/game/content/GameSceneHarness.h"
#include "tests/support/HeadlessGl.h"

using GameSceneTesting::GameSceneHarness;
using TestSupport::HeadlessGl;

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

double Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

struct GameSceneRenderTest : testing::Test, GameSceneHarness, HeadlessGl {
    static void SetUpTestSuite() { HeadlessGl::Open(ScreenWidth, ScreenHeight); }
    static void TearDownTestSuite() { HeadlessGl::Close(); }

    void SetUp() override {
        ASSERT_EQ(initError, "");
        engine::Screen::SetSize(ScreenWidth, ScreenHeight);
        hook = platform->AttachRenderer(rt);
    }
    void TearDown() override { EXPECT_FALSE(log.HasContaining("OpenGL error")); }

    /// Runs a frame and keeps what it drew; writes it as `name` when a shot folder is given.
    engine::CapturedImage Render(const std::string& name = {}) {
        Frame();
        engine::CapturedImage image = engine::ScreenCapture::ReadFramebuffer();
        platform->Present();
        if (const char* folder = std::getenv("ONDELLE_SHOT_DIR"); folder && !name.empty())
            engine::ScreenCapture::WritePng((std::filesystem::path(folder) / name).string(), image);
        return image;
    }
    /// Pixel (x, y) with y from the bottom (screen coordinates); the image is top row first.
    static Rgb PixelAt(const engine::CapturedImage& img, int x, int y) {
        x = std::clamp(x, 0, img.width - 1);
        y = std::clamp(y, 0, img.height - 1);
        const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
        return {double(p[0]), double(p[1]), double(p[2])};
    }
    static Rgb Mean(const engine::CapturedImage& img) {
        Rgb sum;
        const size_t n = static_cast<size_t>(img.width) * img.height;
        for (size_t i = 0; i < n; ++i) {
            sum.r += img.rgba[i * 4];
            sum.g += img.rgba[i * 4 + 1];
            sum.b += img.rgba[i * 4 + 2];
        }
        return {sum.r / n, sum.g / n, sum.b / n};
    }
    /// The largest colour change between two frames in the square of `radius` pixels around a point.
    static double LargestChange(const engine::CapturedImage& a, const engine::CapturedImage& b, glm::vec2 at,
                                int radius) {
        double most = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
                most = std::max(most, Distance(PixelAt(a, x, y), PixelAt(b, x, y)));
            }
        return most;
    }

    /// Renders the tank with and without its shown jellyfish: each must change the picture
    /// around its drawn bell's centre clearly.
    void ExpectEveryShownJellyfishStandsOut(const std::string& shot, size_t expected) {
        RunFor(2.0);
        const engine::CapturedImage with = Render(shot);
        std::vector<engine::GameObject*> shown = ShownJellyfish();
        ASSERT_EQ(shown.size(), expected);
        std::vector<glm::vec2> centres;
        for (engine::GameObject* j : shown) {
            const engine::Transform* body = j->GetTransform().Find("Body");
            ASSERT_NE(body, nullptr);
            centres.emplace_back(ScreenPoint(body->Position()));
            j->SetActive(false);
        }
        const engine::CapturedImage without = Render();
        for (size_t i = 0; i < centres.size(); ++i)
            EXPECT_GT(LargestChange(with, without, centres[i], 6), 40.0) << "jellyfish " << i + 1 << " hardly shows";
    }

    engine::Subscription hook;
};

}  // namespace

TEST_F(GameSceneRenderTest, TheFirstRunsJellyfishStandsOutFromTheWater) {
    StartGame();
    ExpectEveryShownJellyfishStandsOut("first_run.png", 1);
}

TEST_F(GameSceneRenderTest, TenJellyfishAllStandOutFromTheWater) {
    StartGame(Owning(10, 4));
    ExpectEveryShownJellyfishStandsOut("ten_jellyfish.png", 10);
}

TEST_F(GameSceneRenderTest, TheFourBackgroundsLookClearlyDifferent) {
    StartGame(Owning(3, 4));
    auto* changer = rt.FindObjectOfType<Aquarium::Domain::BackgroundChanger>();
    ASSERT_NE(changer, nullptr);
    std::vector<Rgb> means;
    for (int n = 1; n <= Aquarium::Content::GameSceneBackgroundCount; ++n) {
        changer->ChangeBackground(n);
        RunFor(0.5);
        means.push_back(Mean(Render("background" + std::to_string(n) + ".png")));
    }
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b)
            EXPECT_GT(Distance(means[a], means[b]), 15.0)
                << "backgrounds " << a + 1 << " and " << b + 1 << " look alike";
}

TEST_F(GameSceneRenderTest, TheStarryAbyssIsADarkBlueSeaWithoutCrushedBlacks) {
    StartGame(Owning(3, 4));
    auto* changer = rt.FindObjectOfType<Aquarium::Domain::BackgroundChanger>();
    ASSERT_NE(changer, nullptr);
    changer->ChangeBackground(4);
    RunFor(0.5);
    const engine::CapturedImage image = Render("starry_abyss.png");
    const size_t n = static_cast<size_t>(image.width) * image.height;
    size_t black = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        if (std::max({p[0], p[1], p[2]}) < 8) ++black;
    }
    EXPECT_LT(black * 100, n) << black * 100.0 / static_cast<double>(n) << " % of the pixels are black";
    const Rgb mean = Mean(image);
    EXPECT_GT(mean.b, mean.r + 10) << "deep water is blue";
}

TEST_F(GameSceneRenderTest, TheTreasureBoxShowsAtItsSpot) {
    StartGame();
    RunFor(1.0);
    const engine::CapturedImage before = Render();
    auto* spawner = rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->Spawn();
    Frame();
    const engine::CapturedImage after = Render("treasure_box.png");
    const glm::vec2 at(ScreenPoint(Aquarium::Domain::TreasureBoxSpawner::SpawnPosition));
    EXPECT_GT(LargestChange(before, after, at, 8), 60.0);
}

// Points outside every reward dialog's panel: the corners of the tank and the water above the panel.
constexpr int OutsideDialogPanels[][2] = {{12, 200}, {528, 200}, {270, 760}, {16, 520}};

// An open reward dialog dims the whole tank behind its panel, so the player sees that the tank
// waits for an answer.
TEST_F(GameSceneRenderTest, EachRewardDialogDimsTheTankAroundItsPanel) {
    StartGame();
    auto* spawner = rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->Spawn();  // the treasure box dialog is opened from a box in the tank
    RunFor(1.0);
    const engine::CapturedImage closed = Render();
    auto brightness = [](const engine::CapturedImage& img, int x, int y) {
        const Rgb p = PixelAt(img, x, y);
        return p.r + p.g + p.b;
    };
    for (const char* name : {"TreasureBoxDialog", "WelcomeBackDialog", "AdditionalPointPanel"}) {
        SCOPED_TRACE(name);
        engine::GameObject* dialog = Named(name);
        ASSERT_NE(dialog, nullptr);
        dialog->SetActive(true);  // what the box, the day's start or the footer's button does
        RunFor(1.0);              // past its fade-in
        const engine::CapturedImage open = Render();
        dialog->SetActive(false);
        for (const auto& [x, y] : OutsideDialogPanels) {
            const double before = brightness(closed, x, y), after = brightness(open, x, y);
            EXPECT_LT(after, before * 0.75) << "no dim at (" << x << ", " << y << "): " << before << " -> " << after;
        }
    }
}
