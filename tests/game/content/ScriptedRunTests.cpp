// Whole sessions played from an input script, as `ondelle --input FILE` plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/ui/EventSystem.h"
#include "game/domain/BackgroundChanger.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using Aquarium::SaveDataManager;
using GameSceneTesting::GameScreenHarness;

namespace {

// Drives the running game with text input scripts and checks the stored preferences, the save file
// and the tank afterwards. Play parses a script and feeds it in frame by frame, so clicks and
// wheel turns pass through the engine's input as they would in a scripted run. A test may call
// Play several times: the frame numbers start again at 0 while the game carries on from where it
// was.
struct ScriptedRunTest : testing::Test, GameScreenHarness {
    /// Plays the script's frames (frame 0 is the first frame after the start), then one more.
    void Play(const std::string& text) {
        engine::InputScript script = engine::InputScript::Parse(text, "test script");
        // The extra frame lets the game react to the last event: a script ending at frame 6 plays
        // frames 0 to 7.
        for (long long frame = 0; frame <= script.LastFrame() + 1; ++frame) {
            // The previous frame's input is ended first, then the script's events are applied, and
            // the game frame comes last so that it sees them.
            engine::Input::NewFrame();
            script.ApplyFrame(frame);
            Frame();
        }
    }
    bool Locatable(const std::string& name) {
        return engine::EventSystem::Current().FindElementCenter(name).has_value();
    }
};

TEST_F(ScriptedRunTest, TheMusicSliderAtItsCentreIsStoredAsMinusFortyByTheCloseButtonOnly) {
    StartGame();
    Play(
        "0 click MenuButton\n"
        "3 click SettingButton\n"
        "6 click BgmSlider\n");
    EXPECT_FLOAT_EQ(prefs.GetFloat("BGMVolume", 0.0f), -20.0f) << "not stored without the close";
    Play("0 click CloseButton\n");
    // The accepted range is -40.8 to -39.2, far from the -20 that was stored before the close.
    EXPECT_NEAR(prefs.GetFloat("BGMVolume", 0.0f), -40.0f, 0.8f);
    EXPECT_FALSE(log.HasContaining("no active UI element"));
}

TEST_F(ScriptedRunTest, BuyingAndThenShowingBackgroundTenWithFourHundredDiamonds) {
    StartGame();
    Play(
        "0 click MenuButton\n"
        "3 click ShopButton\n"
        "6 move 270 400\n"
        "7 scroll -15\n");
    // The wheel brought the row into view, so a click on its button lands inside the list.
    auto* list = GameSceneTesting::Under(Named("StoreScreen"), "Viewport")->GetComponent<engine::ScrollRect>();
    engine::GameObject* button = GameSceneTesting::Under(Row(10), "PurchaseButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(list->ViewportRect().Contains(engine::RectTransform::Of(*button).ScreenRect().Center()));
    if (!Locatable("Product10/PurchaseButton"))
        GTEST_SKIP() << "the script's click cannot name an element under an ancestor (A/B) yet";
    auto* backgrounds = Named("BackgroundChanger")->GetComponent<Aquarium::Domain::BackgroundChanger>();
    // The first click buys for 250 and the second puts the background in use for nothing, so 150
    // of the 400 remain after both. Product 10 is background index 2.
    Play("0 click Product10/PurchaseButton\n");
    EXPECT_EQ(backgrounds->CurrentIndex(), 1) << "buying does not change the tank";
    Play("0 click Product10/PurchaseButton\n");
    EXPECT_EQ(backgrounds->CurrentIndex(), 2);
    auto& save = *SaveDataManager::Instance();
    EXPECT_EQ(saveFile.GetInt("Money"), 150);
    auto items = save.LoadPurchaseProduct();
    EXPECT_NE(std::find(items.begin(), items.end(), 10), items.end());
    EXPECT_EQ(saveFile.GetInt("CurrentBackground"), 2);
}

}  // namespace
