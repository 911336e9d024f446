// The reward dialogs as drawn: an open dialog dims the whole tank behind its panel, so the player
// sees that the tank waits for an answer. Rendered headless at 540x960.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/ScreenCapture.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "tests/game/content/GameSceneHarness.h"

using GameSceneTesting::GameSceneHarness;

namespace {

struct RewardDialogRenderTest : testing::Test, GameSceneHarness {
    static void SetUpTestSuite() {
        platform = std::make_unique<engine::Platform>();
        engine::PlatformOptions o;
        o.headless = true;
        o.width = ScreenWidth;
        o.height = ScreenHeight;
        initError = platform->Init(o).value_or("");
    }
    static void TearDownTestSuite() { platform.reset(); }

    void SetUp() override {
        ASSERT_EQ(initError, "");
        engine::Screen::SetSize(ScreenWidth, ScreenHeight);
        hook = platform->AttachRenderer(rt);
    }

    engine::CapturedImage Render() {
        Frame();
        engine::CapturedImage image = engine::ScreenCapture::ReadFramebuffer();
        platform->Present();
        return image;
    }
    /// Sum of the colour channels at (x, y), y from the bottom.
    static int Brightness(const engine::CapturedImage& img, int x, int y) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
        return p[0] + p[1] + p[2];
    }

    static inline std::unique_ptr<engine::Platform> platform;
    static inline std::string initError;
    engine::Subscription hook;
};

// Points outside every dialog panel: the corners of the tank and the water above the panel.
constexpr int Outside[][2] = {{12, 200}, {528, 200}, {270, 760}, {16, 520}};

TEST_F(RewardDialogRenderTest, EachRewardDialogDimsTheTankAroundItsPanel) {
    StartGame();
    auto* spawner = rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->Spawn();  // the treasure box dialog is opened from a box in the tank
    RunFor(1.0);
    const engine::CapturedImage closed = Render();

    for (const char* name : {"TreasureBoxDialog", "WelcomeBackDialog", "AdditionalPointPanel"}) {
        SCOPED_TRACE(name);
        engine::GameObject* dialog = Named(name);
        ASSERT_NE(dialog, nullptr);
        dialog->SetActive(true);  // what the box, the day's start or the footer's button does
        RunFor(1.0);              // past its fade-in
        const engine::CapturedImage open = Render();
        dialog->SetActive(false);
        for (const auto& [x, y] : Outside) {
            const int before = Brightness(closed, x, y), after = Brightness(open, x, y);
            EXPECT_LT(after, before * 3 / 4) << "no dim at (" << x << ", " << y << "): " << before << " -> " << after;
        }
    }
}

}  // namespace
