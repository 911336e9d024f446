// The game screen's header, settings and footer in the running game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/LinkOpener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/EscapeCloser.h"
#include "game/domain/Creature.h"
#include "game/domain/FeedActor.h"
#include "game/framework/Localize.h"
#include "game/framework/LocalizeDataMaster.h"
#include "game/framework/SoundManager.h"
#include "game/presentation/DialogPresenter.h"
#include "game/presentation/FooterMenuPresenter.h"
#include "game/presentation/SettingPresenter.h"
#include "game/util/UnixTime.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using Aquarium::SaveDataManager;
using Aquarium::Presentation::FooterMenuPresenter;
using Aquarium::Presentation::SettingPresenter;
using GameSceneTesting::GameScreenHarness;
using GameSceneTesting::Under;

namespace {

// Plays the running game through its own controls and checks what the header, settings, footer and
// store then show, save or play. A typical test fills the save in the callback given to StartGame,
// presses objects found by name, advances time with Frame or RunFor, and reads labels, the save,
// the preferences or the mixer. The fixture joins the gtest base to the screen harness, so tests
// call both directly, while the selector tests build a harness of their own. Timing matters:
// fades, the one-second refresh and the idle timer show their result once enough game time has
// run.
struct GameScreenTest : testing::Test, GameScreenHarness {
    SaveDataManager& Save() { return *SaveDataManager::Instance(); }
    std::string Header(const std::string& cell) { return TextUnder(Named("HeaderMenu"), cell); }
    // Reads the engine's clock rather than the system's, so offsets such as "two days ago" are
    // measured on the engine's own time. It is static because the StartGame callbacks that use it
    // capture nothing and so have no fixture object to call it on.
    static std::int32_t NowUnix() {
        return static_cast<std::int32_t>(Aquarium::Framework::UnixTime::ToUnixTime(engine::Clock::Current().UtcNow()));
    }
    // The starting value of 99 lies far outside the -80 to 0 dB that the sliders map to. If the
    // parameter is unknown and the value stays untouched, the caller's comparison fails as well as
    // the check here.
    float Mixer(const char* parameter) {
        float value = 99.0f;
        EXPECT_TRUE(audio.Mixer().GetFloat(parameter, value));
        return value;
    }
    // The object must exist and carry a CanvasGroup; neither pointer is checked here.
    float Alpha(const char* name) { return Named(name)->GetComponent<engine::CanvasGroup>()->Alpha(); }
    // Counts the feed objects in the scene, as an int so that two readings compare without mixing
    // signed and unsigned values.
    int Food() { return static_cast<int>(rt.FindObjectsOfType<Aquarium::Domain::FeedActor>().size()); }
};

TEST_F(GameScreenTest, TheHeaderShowsTheFiguresOfTheSaveAndTheCreature) {
    options.lang = "en";
    StartGame([](SaveDataManager& s) {
        s.SaveMoney(1234567);
        s.SaveSatietyPoint(42);
        // Two days and a bit since the start; the water changed 54.3 % of a week ago.
        s.SaveGameStartTime(NowUnix() - 2 * 86400 - 60);
        // A week is 604800 seconds, so 328406 of them are 54.3 % of it and 45.7 % of the water
        // quality remains. The header is expected to show 45%, which pins down that the figure is
        // cut off and not rounded to 46.
        s.SaveCleanWaterTime(NowUnix() - 328406);
    });
    // Several header cells hold an object called "Value", so the cell is looked up first and the
    // search goes on inside it. Two full days and a minute have passed, and the day count starts
    // at one, hence "Day 3".
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "Days"), "Value"), "Day 3");
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "WaterQuality"), "Value"), "45%");
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "Hearts"), "Value"), "42");
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "Money"), "Value"), "1234567");
    EXPECT_EQ(Header("NumberText"), "1");
    EXPECT_EQ(Header("NumberLabel"), "Jellyfish");

    Save().SaveMoney(10);  // any reward: shown at once, not at the next tick
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "Money"), "Value"), "10");
    Save().SaveSatietyPoint(7);
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "Hearts"), "Value"), "7");
}

// A start time in the future makes the elapsed time negative, here minus 300 days. The figures
// have to stop at their starting values, the first day and full water quality, instead of
// following the negative number.
TEST_F(GameScreenTest, AClockSetBackShowsNoImpossibleDayOrWater) {
    options.lang = "en";
    StartGame([](SaveDataManager& s) {
        // The game began, and the water was changed, 300 days "after" the clock's now.
        s.SaveGameStartTime(NowUnix() + 300 * 86400);
        s.SaveCleanWaterTime(NowUnix() + 300 * 86400);
    });
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "Days"), "Value"), "Day 1");
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "WaterQuality"), "Value"), "100%");
}

TEST_F(GameScreenTest, TheHeaderRefreshesOnceASecondAndRepairsANonPositiveSpecies) {
    StartGame();
    // Written behind the header's back: no notification, so only the periodic refresh shows it.
    saveFile.SetInt("SatietyPoint", 5);
    // Half a second is less than the refresh period, so the old figure must still stand. The
    // further 0.6 s bring the total to 1.1 s, which takes in one refresh.
    RunFor(0.5);
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "Hearts"), "Value"), "0");
    RunFor(0.6);
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "Hearts"), "Value"), "5");

    // Type 0 names no species. The next refresh has to log it and write type 1 back to the save,
    // so the repair is checked in the stored value and not just on the screen.
    Save().SaveCurrentCreatureType(0);
    RunFor(1.1);
    EXPECT_TRUE(log.HasContaining("UpdateView productId="));
    EXPECT_EQ(Save().LoadCurrentCreatureType(), 1);
}

TEST_F(GameScreenTest, TheHeaderNamesTheSpeciesInTheTankFromTheStart) {
    // A player who keeps spotted jellies must not read "Moon Jelly" until they next visit the store.
    options.lang = "en";
    // The purchase is recorded under product id 8 while the species in the tank is stored as
    // creature type 2; the two numbers do not come from the same numbering.
    StartGame([](SaveDataManager& s) {
        s.SavePurchaseProduct(8, Aquarium::Category::Jellyfish);
        s.SaveCurrentCreatureType(2);
    });
    EXPECT_EQ(Header("NameText"), "Spotted Jelly");
}

TEST_F(GameScreenTest, SelectingATrackRewritesTheSpeciesNameOfTheHeader) {
    options.lang = "ja";
    // Track 2 is already owned when the game starts, so pressing its button in the store selects
    // it and costs nothing to set up.
    StartGame([](SaveDataManager& s) { s.SavePurchaseProduct(2, Aquarium::Category::BGM); });
    // Overwriting the label first makes the last check meaningful: the species name can be there
    // again just because selecting the track wrote it.
    Under(Named("HeaderMenu"), "NameText")->GetComponent<engine::Text>()->SetText("placeholder");
    OpenStore();
    PressIn(2, "PurchaseButton");
    // An absent track becomes an empty string, so the comparison fails with a readable message
    // instead of reading an empty optional.
    EXPECT_EQ(Save().GetCurrentBGM().value_or(""), "Moonlit_Reef");
    EXPECT_EQ(Header("NameText"), "ミズクラゲ") << "the species' catalogue name, in the player's language";
}

TEST_F(GameScreenTest, VolumeSlidersMapToDecibelsBothWays) {
    // The mapping is linear in decibels, 80 * slider - 80, so 0.75 gives 60 - 80 = -20. The last
    // two cases lie outside 0 to 1 and must be held at the ends, -80 and 0.
    struct Case {
        float slider, decibels;
    } cases[] = {{0.0f, -80.0f}, {0.5f, -40.0f}, {0.75f, -20.0f}, {1.0f, 0.0f}, {-0.1f, -80.0f}, {1.5f, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SettingPresenter::SliderToDecibels(c.slider), c.decibels) << c.slider;
    // The way back is (decibels + 80) / 80, so -20 gives 60 / 80 = 0.75. Values beyond either end,
    // -90 and 6, must come back as 0 and 1 so that the slider never gets a position it cannot
    // show.
    EXPECT_FLOAT_EQ(SettingPresenter::DecibelsToSlider(-20.0f), 0.75f);
    EXPECT_FLOAT_EQ(SettingPresenter::DecibelsToSlider(-90.0f), 0.0f);
    EXPECT_FLOAT_EQ(SettingPresenter::DecibelsToSlider(6.0f), 1.0f);
}

TEST_F(GameScreenTest, SliderChangesAreHeardAtOnceAndStoredOnlyByTheCloseButton) {
    options.lang = "en";
    StartGame();
    TapOn("MenuButton");
    TapOn("SettingButton");
    // Both sliders are looked up once while the settings are open; the same pointers are read
    // again after the tap.
    auto* bgm = Named("BgmSlider")->GetComponent<engine::Slider>();
    auto* se = Named("SeSlider")->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(bgm->Value(), 0.75f) << "first start: -20 dB";
    EXPECT_FLOAT_EQ(se->Value(), 0.75f);
    EXPECT_EQ(TextUnder(Named("SettingScreen"), "SettingCaptionText"), "Settings");

    TapOn("BgmSlider");  // the centre
    // A tap in the middle of the slider sets it to about one half, which is -40 dB. The tolerances
    // belong together: 0.01 of the slider's travel is 0.8 dB on the 80 dB range.
    EXPECT_NEAR(bgm->Value(), 0.5f, 0.01f);
    EXPECT_NEAR(Mixer("BGMVolume"), -40.0f, 0.8f);
    // The fallback of 0 differs from the expected -20, so this also shows that a value is stored
    // under the key and is not merely missing.
    EXPECT_FLOAT_EQ(prefs.GetFloat("BGMVolume", 0.0f), -20.0f) << "nothing stored before the close";

    TapOn("CloseButton");
    EXPECT_NEAR(prefs.GetFloat("BGMVolume", 0.0f), -40.0f, 0.8f) << "stored by the press itself";
    RunFor(0.2);  // the sheet's closing fade
    EXPECT_FALSE(Named("SettingScreen")->ActiveSelf());
    // The sound effects slider was not touched, so closing the sheet must leave its stored value
    // at the first-start level.
    EXPECT_FLOAT_EQ(prefs.GetFloat("SEVolume", 0.0f), -20.0f);
}

TEST_F(GameScreenTest, TheSoundToggleShowsOffAndTheMusicPlaysOn) {
    StartGame();
    RunFor(1.2);  // the first track starts a second in
    TapOn("MenuButton");
    TapOn("SettingButton");
    TapOn("SoundToggle");
    EXPECT_FALSE(Named("SoundToggle")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_EQ(TextUnder(Named("SoundToggle"), "SoundToggleLabel"), "OFF");
    // The label reads OFF, yet the music source must still be playing. This holds the toggle to
    // leaving the music alone.
    EXPECT_TRUE(Aquarium::Framework::SoundManager::Instance()->BgmSource()->IsPlaying());
    TapOn("SoundToggle");
    EXPECT_EQ(TextUnder(Named("SoundToggle"), "SoundToggleLabel"), "ON");
}

TEST(GameScreenSelector, TheDisplaySelectorWrapsWithinTheOwnedCountUpToTen) {
    // The selector starts at the number owned, at most ten, and steps round in a ring. With 3
    // owned, R goes from 3 round to 1, L goes back round to 3, and L again gives 2. With 15 owned
    // the ring is 1 to 10, so the first R goes from 10 to 1. With one owned, both buttons stay at
    // 1.
    struct Case {
        int owned;
        const char* presses;  // L or R
        const char* numbers;  // shown after each press
    } cases[] = {
        {3, "RLL", "1 3 2"},
        {15, "RLLRR", "1 10 9 10 1"},  // at most ten shown
        {1, "RL", "1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owned) + " owned");
        // A new harness for each row gives the game a fresh start, so the number chosen in one row
        // does not carry over into the next.
        GameScreenHarness game;
        game.StartGame(GameScreenHarness::Owning(c.owned));
        game.TapOn("MenuButton");
        game.TapOn("SettingButton");
        std::string shown;
        for (const char* p = c.presses; *p; ++p) {
            game.TapOn(*p == 'L' ? "LeftButton" : "RightButton");
            // The separator goes in before every number but the first, so the result matches the
            // table's format with no space at the end.
            if (!shown.empty()) shown += " ";
            shown += game.TextUnder(game.Named("JellyfishDisplayNumber"), "DisplayNumberText");
        }
        EXPECT_EQ(shown, c.numbers);
        auto& save = *SaveDataManager::Instance();
        // The last number shown is the text after the last space, "2" in "1 3 2". Without a space,
        // rfind gives npos, and adding 1 wraps it to 0, so the whole string would be taken.
        EXPECT_EQ(std::to_string(save.LoadCurrentJellyfishDisplyNum(1)), shown.substr(shown.rfind(' ') + 1));
        // The choice must also reach the tank: as many jellyfish are shown as the selector says.
        EXPECT_EQ(std::to_string(game.ShownJellyfish().size()), shown.substr(shown.rfind(' ') + 1));
    }
}

// The selector edits the species in the tank, also after the store put another one there.
TEST(GameScreenSelector, TheDisplaySelectorFollowsASpeciesChangedInTheStore) {
    GameScreenHarness game;
    game.StartGame([](SaveDataManager& save) {
        // Owning returns a function that fills a save, so it is called on this save at once and
        // the three jellies of product 8 are added on top.
        GameScreenHarness::Owning(5)(save);
        for (int i = 0; i < 3; ++i) save.SavePurchaseProduct(8, Aquarium::Category::Jellyfish);
    });
    game.TapOn("MenuButton");
    game.TapOn("SettingButton");
    EXPECT_EQ(game.TextUnder(game.Named("JellyfishDisplayNumber"), "DisplayNumberText"), "5");
    game.TapOn("CloseButton");
    // The footer menu is still open behind the closed settings, so the shop button is pressed
    // directly; OpenStore would look for the menu button first.
    game.TapOn("ShopButton");
    game.Frame();
    game.PressIn(8, "SelectButton");
    game.Frame();
    game.TapOn("BackButton");
    game.TapOn("SettingButton");
    EXPECT_EQ(game.TextUnder(game.Named("JellyfishDisplayNumber"), "DisplayNumberText"), "3");
    game.TapOn("LeftButton");
    auto& save = *SaveDataManager::Instance();
    EXPECT_EQ(game.TextUnder(game.Named("JellyfishDisplayNumber"), "DisplayNumberText"), "2");
    // The number is stored per species under its product id: product 8 went from 3 to 2 while
    // product 1 keeps its 5.
    EXPECT_EQ(save.LoadCurrentJellyfishDisplyNum(8), 2);
    EXPECT_EQ(save.LoadCurrentJellyfishDisplyNum(1), 5) << "the species no longer in the tank is left alone";
    EXPECT_EQ(game.ShownJellyfish().size(), 2u);
}

TEST_F(GameScreenTest, PageButtonsOpenTheGamesOwnPagesAndTheMakersAddress) {
    std::vector<std::string> opened;
    // Replaces the program launch with a recorder that keeps the command and its first argument
    // and reports success, so no browser opens. The at() calls throw if a launch comes with fewer
    // than two words.
    engine::LinkOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.at(0) + " " + argv.at(1));
        return true;
    });
    StartGame();
    TapOn("MenuButton");
    TapOn("SettingButton");
    TapOn("PrivacyButton");
    TapOn("LicenseButton");
    TapOn("EtcGameButton");
    // The launcher is static and holds a reference to the local list, so it is cleared before the
    // test can end. It comes ahead of the ASSERT because a failed ASSERT returns at once and would
    // skip it.
    engine::LinkOpener::SetLauncher({});
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "xdg-open " + engine::LinkOpener::PageLink("privacy.html"));
    EXPECT_EQ(opened[1], "xdg-open " + engine::LinkOpener::PageLink("licenses.html"));
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means "begins with".
    EXPECT_EQ(opened[2].rfind("xdg-open https://", 0), 0u);
    // The links above are compared as text, so the pages themselves are looked for on disk too.
    EXPECT_TRUE(std::filesystem::exists(engine::LinkOpener::PagesDirectory() + "/privacy.html"));
    EXPECT_TRUE(std::filesystem::exists(engine::LinkOpener::PagesDirectory() + "/licenses.html"));
}

TEST_F(GameScreenTest, AppreciationModeFadesTheMenusAndOneTapBringsThemBackWithoutFood) {
    StartGame();
    TapOn("MenuButton");
    auto* footer = Named("GameScreen")->GetComponent<FooterMenuPresenter>();
    TapOn("SkinButton");
    EXPECT_EQ(footer->CurrentMode(), FooterMenuPresenter::Mode::Appreciation);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(Alpha("FooterMenu"), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("HeaderMenu"), 0.0f);
    EXPECT_TRUE(Named("TouchGuard")->ActiveSelf());
    // Click is called on the button itself, not through the input system, so the press arrives
    // even though the menus are invisible and the guard is up.
    Named("SkinButton")->GetComponent<engine::Button>()->Click();  // a second press changes nothing
    EXPECT_EQ(footer->CurrentMode(), FooterMenuPresenter::Mode::Appreciation);

    const int foodBefore = Food();
    // Tap would press and release in one go. Here the pointer goes down and comes up in separate
    // steps, because the test needs to look at the mode while the finger is still held.
    engine::Input::NewFrame();
    engine::Input::InjectPointerDown(270, 480);
    Frame();
    EXPECT_EQ(footer->CurrentMode(), FooterMenuPresenter::Mode::Appreciation) << "the mode ends with the release";
    RunFor(0.5);  // held while the menus fade back in
    EXPECT_FLOAT_EQ(Alpha("FooterMenu"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("HeaderMenu"), 1.0f);
    engine::Input::NewFrame();
    engine::Input::InjectPointerUp(270, 480);
    Frame();
    // One more input frame after the release lets the end of the tap pass through before the mode,
    // the guard and the food are read.
    engine::Input::NewFrame();
    Frame();
    EXPECT_EQ(footer->CurrentMode(), FooterMenuPresenter::Mode::Normal);
    EXPECT_FALSE(Named("TouchGuard")->ActiveSelf());
    EXPECT_EQ(Food(), foodBefore) << "the tap that ends the mode drops no food";
}

TEST_F(GameScreenTest, TheMenuButtonAndHeaderHideAfterFiveIdleSecondsUnlessTheMenuIsOpen) {
    StartGame();
    // The two runs sit on either side of the five-second limit: 4.8 s is just short of it and 5.2
    // s just past it.
    RunFor(4.8);
    EXPECT_TRUE(Named("MenuButton")->ActiveSelf());
    RunFor(0.4);
    EXPECT_FALSE(Named("MenuButton")->ActiveSelf());
    EXPECT_FALSE(Named("HeaderMenu")->ActiveSelf());
    Tap(270, 480);
    EXPECT_TRUE(Named("MenuButton")->ActiveSelf());
    EXPECT_TRUE(Named("HeaderMenu")->ActiveSelf());

    TapOn("MenuButton");
    EXPECT_TRUE(Named("FooterMenu")->ActiveSelf());
    RunFor(8.0);
    EXPECT_TRUE(Named("HeaderMenu")->ActiveSelf()) << "never hides while the menu is open";
    TapOn("MenuCloseButton");
    EXPECT_FALSE(Named("FooterMenu")->ActiveSelf());
    EXPECT_TRUE(Named("MenuButton")->ActiveSelf());
}

TEST_F(GameScreenTest, EscapeClosesTheTopMostScreenThenTheMenu) {
    StartGame();
    OpenStore();
    TapOn("SettingButton");  // covered by the store: the tap lands on its sheet
    EXPECT_FALSE(Named("SettingScreen")->ActiveSelf());
    // Each successful call closes one layer and returns true: first the store, later the settings,
    // then the footer menu. With nothing left open the last call returns false.
    EXPECT_TRUE(Aquarium::Content::EscapeCloser::CloseTopMost());
    RunFor(0.2);  // the sheet's closing fade
    EXPECT_FALSE(Named("StoreScreen")->ActiveSelf());
    TapOn("SettingButton");
    EXPECT_TRUE(Aquarium::Content::EscapeCloser::CloseTopMost());
    RunFor(0.2);
    EXPECT_FALSE(Named("SettingScreen")->ActiveSelf());
    EXPECT_FLOAT_EQ(prefs.GetFloat("BGMVolume", 0.0f), -20.0f) << "closed as by its close button";
    EXPECT_TRUE(Aquarium::Content::EscapeCloser::CloseTopMost());
    EXPECT_FALSE(Named("FooterMenu")->ActiveSelf());
    EXPECT_FALSE(Aquarium::Content::EscapeCloser::CloseTopMost());
}

TEST_F(GameScreenTest, TheVideoBonusPaysTenUpToFiveTimesADay) {
    StartGame();
    Save().SaveWatchPointAddedVideoTimes(4);  // after the start: a new day resets the count
    auto* footer = Named("GameScreen")->GetComponent<FooterMenuPresenter>();
    // The reward handler is called directly, so no advert has to be shown. The count goes from 4
    // to 5 and the balance ends at 410; the second call finds the limit reached and must change
    // neither.
    footer->OnAdRewarded();
    EXPECT_EQ(Save().GetMoney(), 410);
    EXPECT_EQ(Save().LoadWatchPointAddedVideoTimes(), 5);
    EXPECT_EQ(TextUnder(Under(Named("HeaderMenu"), "Money"), "Value"), "410");
    footer->OnAdRewarded();
    EXPECT_EQ(Save().GetMoney(), 410);
    EXPECT_EQ(Save().LoadWatchPointAddedVideoTimes(), 5);
    EXPECT_TRUE(log.Has("FooterMenuPresenter.OnAdRewarded 視聴回数制限を超えています"));
}

TEST_F(GameScreenTest, TheCreatureRunsInTheSceneWithTheCatchUpForTheTimeAway) {
    // A quarter of an hour away: the satiety catch-up runs once at the start.
    StartGame([](SaveDataManager& s) { s.SaveSatietyLastRecoverTime(NowUnix() - 900); });
    EXPECT_NE(Named("Creature"), nullptr);
    EXPECT_TRUE(log.HasContaining("満腹度減る"));
    EXPECT_NE(Game().GetContainer().TryResolve<Aquarium::Domain::Creature>(), nullptr);
}

// Every key the running screens asked for is in the table with both texts.
TEST_F(GameScreenTest, EveryKeyTheScreensAskForIsInTheTable) {
    StartGame();
    OpenStore();
    TapOn("BackButton");
    TapOn("SettingButton");
    TapOn("CloseButton");
    // The dialog is shown through its presenter with a yes and a no button, so that the keys of
    // those buttons are asked for as well.
    Named("DialogPresenter")
        ->GetComponent<Aquarium::Presentation::DialogPresenter>()
        ->ShowDialog("x", Aquarium::Presentation::DialogPresenter::DialogType::YesNo);
    Frame();
    auto table = Aquarium::Framework::LocalizeDataMaster::LoadDefault();
    // The loop covers the keys the screens requested while running, so a key becomes part of the
    // check as soon as a visited screen uses it.
    for (const std::string& key : Aquarium::Framework::Localize::AskedKeys()) {
        auto it = std::find_if(table->LocalizeDataList.begin(), table->LocalizeDataList.end(),
                               [&](const auto& e) { return e.key == key; });
        // This has to be an ASSERT, because the iterator is dereferenced on the next line.
        ASSERT_NE(it, table->LocalizeDataList.end()) << key;
        EXPECT_FALSE(it->Japanese.empty() || it->English.empty()) << key;
    }
    // Guards against an empty pass: with few or no keys recorded, the loop above would succeed
    // without proving anything.
    EXPECT_GT(Aquarium::Framework::Localize::AskedKeys().size(), 30u);
}

}  // namespace

TEST_F(GameScreenTest, ASheetFadesOutWhenItClosesAndTakesNoTouchMeanwhile) {
    StartGame();
    OpenStore();
    RunFor(0.5);  // fully faded in
    engine::GameObject* store = Named("StoreScreen");
    TapOn("BackButton");
    // The sheet stays active during its fade, so closing is seen in two stages: touches are
    // refused at once and the object is switched off 0.2 s later at the latest.
    ASSERT_TRUE(store->ActiveSelf()) << "still fading out";
    auto* group = store->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->BlocksRaycasts()) << "a closing sheet takes no touch";
    EXPECT_LT(group->Alpha(), 1.0f);
    RunFor(0.2);
    EXPECT_FALSE(store->ActiveSelf());

    // Opened again half-way through its closing fade, it stays open and takes touches again.
    TapOn("ShopButton");
    RunFor(0.5);
    TapOn("BackButton");
    TapOn("ShopButton");
    RunFor(0.5);
    // Half a second is well past the end of the interrupted closing fade. If that fade were still
    // running to its end, it would have switched the sheet off by now.
    EXPECT_TRUE(store->ActiveSelf());
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}
