// Keyboard-only play on the settings and the store: Tab's order over the top-most screen, the
// ring that shows it, Return and Space pressing, the arrows on a slider, a pointer press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using engine::Key;
using engine::KeyMods;
using GameSceneTesting::GameScreenHarness;
using GameSceneTesting::Under;

namespace {

struct KeyboardFocusTest : testing::Test, GameScreenHarness {
    void Press(Key key, KeyMods mods = KeyMods::None) {
        engine::Input::NewFrame();
        engine::Input::InjectKeyDown(key, mods);
        Frame();
        engine::Input::NewFrame();
        engine::Input::InjectKeyUp(key);
        Frame();
    }
    engine::KeyboardFocus& Focus() { return engine::EventSystem::Current().Focus(); }
    std::string Focused() {
        engine::GameObject* go = Focus().Focused();
        return go ? go->Name() : "(none)";
    }
    // The names Tab visits from no focus, `count` presses.
    std::vector<std::string> TabThrough(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            Press(Key::Tab);
            names.push_back(Focused());
        }
        return names;
    }
    void OpenSettings() {
        options.lang = "en";
        StartGame();
        TapOn("MenuButton");
        TapOn("SettingButton");
        RunFor(0.5);  // its opening fade
    }
};

TEST_F(KeyboardFocusTest, TabWalksTheSettingsInReadingOrderAndNothingUnderTheSheet) {
    OpenSettings();
    const std::vector<std::string> expected = {
        "BgmSlider",     "SeSlider",         "SoundToggle",         "LeftButton",
        "RightButton",   "SleepTimerButton", "ReducedMotionToggle", "PrivacyButton",
        "LicenseButton", "EtcGameButton",    "CloseButton",         "BgmSlider",  // round again
    };
    EXPECT_EQ(TabThrough(static_cast<int>(expected.size())), expected);
    Press(Key::Tab, KeyMods::Shift);
    EXPECT_EQ(Focused(), "CloseButton") << "Shift+Tab goes back";
    Press(Key::UpArrow);
    EXPECT_EQ(Focused(), "EtcGameButton");
    Press(Key::DownArrow);
    EXPECT_EQ(Focused(), "CloseButton");

    // The ring is on the focused widget, drawn over it, taking no touches.
    engine::GameObject* ring = Under(Named("CloseButton"), "FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    for (engine::Graphic* edge : ring->GetComponentsInChildren<engine::Graphic>()) EXPECT_FALSE(edge->RaycastTarget());
    EXPECT_EQ(ring->GetComponentsInChildren<engine::Graphic>().size(), 4u);
}

TEST_F(KeyboardFocusTest, ReturnAndSpacePressTheFocusedWidgetAndTheArrowsMoveASlider) {
    OpenSettings();
    auto* motion = Named("ReducedMotionToggle")->GetComponent<engine::Toggle>();
    const bool before = motion->IsOn();
    while (Focused() != "ReducedMotionToggle") Press(Key::Tab);
    Press(Key::Space);
    EXPECT_NE(motion->IsOn(), before);
    EXPECT_EQ(prefs.GetInt("ReducedMotion", -1), motion->IsOn() ? 1 : 0) << "stored like a tap";

    Press(Key::Tab, KeyMods::Shift);
    ASSERT_EQ(Focused(), "SleepTimerButton");
    Press(Key::Return);
    EXPECT_EQ(TextUnder(Named("SleepTimerButton"), "Label"), "15 min");
    EXPECT_EQ(prefs.GetInt("SleepTimerMinutes", -1), 15);

    while (Focused() != "BgmSlider") Press(Key::Tab);
    auto* bgm = Named("BgmSlider")->GetComponent<engine::Slider>();
    const float value = bgm->Value();
    Press(Key::LeftArrow);
    EXPECT_NEAR(bgm->Value(), value - 0.1f, 1e-4f);
    EXPECT_EQ(Focused(), "BgmSlider") << "Left and Right belong to the slider";

    // The closing press takes the settings away; the focus then walks the game screen.
    while (Focused() != "CloseButton") Press(Key::Tab);
    Press(Key::Return);
    RunFor(0.5);
    EXPECT_FALSE(Named("SettingScreen")->ActiveInHierarchy());
    Press(Key::Tab);
    EXPECT_NE(Focused(), "(none)");
    EXPECT_EQ(Under(Named("SettingScreen"), Focused()), nullptr) << "nothing of the closed sheet";
}

TEST_F(KeyboardFocusTest, TheStoreIsWalkedFromItsTopAndAPointerPressPutsTheFocusAway) {
    options.lang = "en";
    StartGame();
    TapOn("MenuButton");
    TapOn("ShopButton");
    RunFor(0.5);
    const std::vector<engine::GameObject*> order = engine::KeyboardFocus::Order();
    ASSERT_GE(order.size(), 3u);
    for (engine::GameObject* go : order)
        EXPECT_NE(Under(Named("StoreScreen"), go->Name()), nullptr) << go->Name() << " is not the store's";
    // Reading order: each widget is below the one before, or beside it to the right.
    for (size_t i = 1; i < order.size(); ++i) {
        const auto a = engine::RectTransform::Of(*order[i - 1]).ScreenRect().Center();
        const auto b = engine::RectTransform::Of(*order[i]).ScreenRect().Center();
        EXPECT_TRUE(b.y < a.y || b.x > a.x) << order[i - 1]->Name() << " then " << order[i]->Name();
    }
    Press(Key::Tab);
    EXPECT_EQ(Focus().Focused(), order.front());
    // Shift+Tab from the top goes round to the last row, scrolled into view to be pressed.
    Press(Key::Tab, KeyMods::Shift);
    engine::GameObject* last = Focus().Focused();
    ASSERT_EQ(last, order.back());
    const engine::Rect viewport = engine::RectTransform::Of(*Under(Named("StoreScreen"), "Viewport")).ScreenRect();
    const engine::Rect shown = engine::RectTransform::Of(*last).ScreenRect();
    EXPECT_TRUE(viewport.Contains(shown.Center())) << "the last row's button is scrolled into view";
    TapOn(Named("StoreScreen"));
    EXPECT_EQ(Focused(), "(none)") << "a press of the pointer";
}

}  // namespace
