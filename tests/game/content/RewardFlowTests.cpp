// The reward flows end to end: the daily bonus dialog of a new day, the treasure box dialog and the
// video bonus, on the simulated advert networks, played in-process and as the program runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/AdNetworks.h"
#include "engine/input/Input.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/app/StartupHooks.h"
#include "game/content/EscapeCloser.h"
#include "game/content/GameProgram.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "game/presentation/WelcomeBackPresenter.h"
#include "tests/game/content/GameScreenTestHelpers.h"
#include "tests/support/TempDir.h"

using engine::ads::AdNetworks;
using engine::ads::AdSimulationMode;
using GameSceneTesting::GameScreenHarness;

namespace {

// Plays the reward flows against a running game and checks the money, counters and dialogs that
// result. A test starts the game with a chosen advert simulation mode and day state, taps buttons
// by name, lets the simulated advert run, closes it and then reads the save file. The starting
// balance is 400, so each expected sum is 400 plus the rewards. The last fixture runs the whole
// program from its command line instead and opens the database it leaves behind.
struct RewardFlowTest : testing::Test, GameScreenHarness {
    // The advert mode and the day flag are set before StartGame, so the game's first frame already
    // runs under them. The prepare callback seeds the save data.
    void Start(AdSimulationMode mode, bool newDay,
               const std::function<void(Aquarium::SaveDataManager&)>& prepare = {}) {
        AdNetworks::Current().SetSimulationMode(mode);
        Aquarium::App::StartupHooks::Standard().RunAll();
        dayAlreadyBegun = !newDay;
        StartGame(prepare);
    }
    // Reads the stored value rather than a label on screen, so a payment counts only once it has
    // reached the save file.
    int Money() { return saveFile.GetInt("Money"); }
    // False for a missing object as well as for one hidden by an inactive ancestor.
    bool Shown(const std::string& name) {
        engine::GameObject* go = Named(name);
        return go && go->ActiveInHierarchy();
    }
    std::string Label(const std::string& button) { return TextUnder(Named(button), "Label"); }
    // Lets the advert on screen play, then presses its close button.
    void WatchAndClose(double seconds = 0.1) {
        // The wait decides whether the advert counts as watched: 0.1 seconds is enough in Instant
        // mode, while 1.0 second in Test mode is an early close. A failed ASSERT leaves only this
        // helper, not the calling test.
        RunFor(seconds);
        ASSERT_TRUE(AdNetworks::Current().Showing().has_value()) << "no advert on screen";
        TapOn("AdCloseButton");
        RunFor(0.1);
    }
};

TEST_F(RewardFlowTest, ANewDayOpensTheBonusDialogOnItsFirstFrameAndCollectingStartsTheDay) {
    // Both counters start above zero, so the zeros checked at the end prove a reset and not just a
    // default.
    Start(AdSimulationMode::Instant, true, [](Aquarium::SaveDataManager& save) {
        save.SaveWatchPointAddedVideoTimes(3);
        save.Save("TreasureBoxSpawnTimes", 4);
    });
    EXPECT_TRUE(Shown("WelcomeBackDialog")) << "up on the game scene's first frame";
    EXPECT_EQ(TextUnder(Named("WelcomeBackDialog"), "EarnedCoinText"), "25");
    TapOn("CollectButton");
    EXPECT_EQ(Money(), 425);
    EXPECT_FALSE(Shown("WelcomeBackDialog"));
    EXPECT_EQ(saveFile.GetInt("DailyBonusResettedDateTime"), Aquarium::Domain::DailyBonus::GetTodayInt());
    EXPECT_EQ(saveFile.GetInt("WatchPointAddedVideoTimes"), 0);
    EXPECT_EQ(saveFile.GetInt("TreasureBoxSpawnTimes"), 0);
}

TEST_F(RewardFlowTest, ADayAlreadyBegunOpensNoBonusDialog) {
    Start(AdSimulationMode::Instant, false);
    // A second of frames gives a late dialog time to appear before its absence is checked.
    RunFor(1.0);
    EXPECT_FALSE(Shown("WelcomeBackDialog"));
    EXPECT_EQ(Money(), 400);
}

TEST_F(RewardFlowTest, TheDoubleButtonPaysTwiceOnlyForAnAdvertWatchedToItsEnd) {
    Start(AdSimulationMode::Instant, true);
    RunFor(0.1);
    EXPECT_EQ(Label("CollectDoubleButton"), "Watch a video for double");
    TapOn("CollectDoubleButton");
    WatchAndClose();
    // 400 plus twice the 25 of the single bonus.
    EXPECT_EQ(Money(), 450);
    EXPECT_FALSE(Shown("WelcomeBackDialog"));
}

TEST_F(RewardFlowTest, ClosingTheDoubleAdvertEarlyLeavesTheDialogAndCollectingPaysTheSingleAmount) {
    Start(AdSimulationMode::Test, true);
    EXPECT_EQ(Label("CollectDoubleButton"), "Loading");
    RunFor(1.5);  // the advert loads in about a second; the label follows in that frame
    EXPECT_EQ(Label("CollectDoubleButton"), "Watch a video for double");
    TapOn("CollectDoubleButton");
    WatchAndClose(1.0);  // of five seconds
    // An early close must neither pay nor use up the bonus: the dialog stays, and the plain button
    // still adds its 25.
    EXPECT_TRUE(Shown("WelcomeBackDialog"));
    EXPECT_EQ(Money(), 400);
    TapOn("CollectButton");
    EXPECT_EQ(Money(), 425);
}

TEST_F(RewardFlowTest, WithNoFillTheDoubleButtonKeepsLoadingAndCollectingStillWorks) {
    Start(AdSimulationMode::NoFill, true);
    // Three seconds is well past the load time of about one second in Test mode, so a label still
    // at Loading means that no advert came.
    RunFor(3.0);
    EXPECT_EQ(Label("CollectDoubleButton"), "Loading");
    TapOn("CollectDoubleButton");
    RunFor(0.1);
    EXPECT_FALSE(AdNetworks::Current().Showing().has_value());
    TapOn("CollectButton");
    EXPECT_EQ(Money(), 425);
}

struct TreasureBoxFlowTest : RewardFlowTest {
    // Waits 61 simulated seconds for a box, then taps it by its projected screen position, because
    // it is an object in the tank and not a named button. Returns null without tapping when there
    // is no spawner or box, so callers assert on the result.
    engine::GameObject* OpenBox() {
        RunFor(61.0);
        auto* spawner = rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>();
        engine::GameObject* box = spawner ? spawner->CurrentBox() : nullptr;
        if (!box) return nullptr;
        const glm::vec3 at = ScreenPoint(box->GetTransform().Position());
        Tap(at.x, at.y);
        return box;
    }
    // Needs a started game whose scene holds a spawner, as the lookup result is used without a
    // null check.
    bool BoxInTank() { return rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>()->ExistsTreasureBox(); }
};

TEST_F(TreasureBoxFlowTest, WatchingTheBoxsVideoPaysItsContentAndTheVideoBonusOnce) {
    Start(AdSimulationMode::Instant, false);
    ASSERT_NE(OpenBox(), nullptr);
    ASSERT_TRUE(Shown("TreasureBoxDialog"));
    EXPECT_EQ(Label("WatchMovieButton"), "Watch a video");
    TapOn("WatchMovieButton");
    WatchAndClose();
    EXPECT_EQ(Money(), 415);  // 5 from the box, 10 from the footer's video bonus
    EXPECT_EQ(saveFile.GetInt("WatchPointAddedVideoTimes"), 1);
    EXPECT_FALSE(BoxInTank());
    EXPECT_FALSE(Shown("TreasureBoxDialog"));

    // The next box of the run still pays its 5 once.
    ASSERT_NE(OpenBox(), nullptr);
    TapOn("WatchMovieButton");
    WatchAndClose();
    // 415 plus 5 plus 10. If the first box's reward were handled again here, the sum would be 435.
    EXPECT_EQ(Money(), 430);
}

TEST_F(TreasureBoxFlowTest, WithTheDaysVideoBonusesUsedUpTheBoxStillPaysItsContentOnly) {
    Start(AdSimulationMode::Instant, false, [](Aquarium::SaveDataManager& save) {
        // Today's number is stored along with the count, so the five videos belong to the current
        // day and are not cleared as an older day's.
        save.SaveResettedDailyBonusDateTime(Aquarium::Domain::DailyBonus::GetTodayInt());
        save.SaveWatchPointAddedVideoTimes(5);
    });
    ASSERT_NE(OpenBox(), nullptr);
    TapOn("WatchMovieButton");
    WatchAndClose();
    EXPECT_EQ(Money(), 405);
    EXPECT_EQ(saveFile.GetInt("WatchPointAddedVideoTimes"), 5);
    EXPECT_TRUE(log.Has("FooterMenuPresenter.OnAdRewarded 視聴回数制限を超えています"));
}

TEST_F(TreasureBoxFlowTest, DiscardingRemovesTheBoxAndPaysNothing) {
    Start(AdSimulationMode::Instant, false);
    ASSERT_NE(OpenBox(), nullptr);
    TapOn("DiscardButton");
    EXPECT_EQ(Money(), 400);
    EXPECT_FALSE(BoxInTank());
    EXPECT_FALSE(Shown("TreasureBoxDialog"));
}

TEST_F(TreasureBoxFlowTest, AVideoOfTheVideoBonusNeitherPaysNorRemovesTheBox) {
    Start(AdSimulationMode::Instant, false);
    // One box is discarded and a second opened before the unrelated video plays, so a box reward
    // still waiting from either would show up as 5 extra coins above 410.
    ASSERT_NE(OpenBox(), nullptr);
    TapOn("DiscardButton");
    ASSERT_NE(OpenBox(), nullptr);
    // Leave this box's dialog and watch a video bonus instead.
    Named("TreasureBoxDialog")->SetActive(false);
    TapOn("MenuButton");
    TapOn("PointButton");
    TapOn("MovieButton");
    TapOn("YesButton");
    WatchAndClose();
    EXPECT_EQ(Money(), 410);
    EXPECT_TRUE(BoxInTank());
}

// A box whose video was watched lets go of the video's notifications: a later video bonus pays
// only its own 10 and leaves the next box in the tank.
TEST_F(TreasureBoxFlowTest, AWatchedBoxVideoLeavesNoHandlerOnLaterVideos) {
    Start(AdSimulationMode::Instant, false);
    ASSERT_NE(OpenBox(), nullptr);
    TapOn("WatchMovieButton");
    WatchAndClose();
    ASSERT_EQ(Money(), 415);
    ASSERT_NE(OpenBox(), nullptr);
    Named("TreasureBoxDialog")->SetActive(false);
    TapOn("MenuButton");
    TapOn("PointButton");
    TapOn("MovieButton");
    TapOn("YesButton");
    WatchAndClose();
    EXPECT_EQ(Money(), 425) << "the first box paid again";
    EXPECT_TRUE(BoxInTank());
}

TEST_F(RewardFlowTest, SixVideoBonusesInADayPayFiveTimesAndTheSixthOfferIsForTomorrow) {
    Start(AdSimulationMode::Instant, false);
    TapOn("MenuButton");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("video " + std::to_string(i + 1));
        TapOn("PointButton");
        TapOn("MovieButton");
        ASSERT_TRUE(Shown("YesButton"));
        TapOn("YesButton");
        WatchAndClose();
        // The balance climbs 410, 420, 430, 440, 450, so a video that pays twice or not at all
        // fails at its own step.
        EXPECT_EQ(Money(), 400 + 10 * (i + 1));
    }
    TapOn("PointButton");
    TapOn("MovieButton");
    // After five paid videos the offer has an OK button in place of the Yes button, so no advert
    // can be started from it.
    EXPECT_FALSE(Shown("YesButton"));
    EXPECT_TRUE(Shown("OKButton"));
    TapOn("OKButton");
    EXPECT_EQ(Money(), 450);
    EXPECT_EQ(saveFile.GetInt("WatchPointAddedVideoTimes"), 5);
}

// The program as a player starts it, twice on the same day, with a script.
struct DailyBonusRunTest : testing::Test {
    TestSupport::TempDir dir;
    int Run(const std::string& script, const std::string& ads) {
        const auto file = dir.Path() / "script.txt";
        std::ofstream(file) << script;
        // A small window of the phone's shape: the clicks go by name, and a quarter of the pixels
        // is drawn.
        return Aquarium::Content::GameProgram::Run({"--headless", "--frames", "100", "--fixed-dt", "0.02", "--data-dir",
                                                    (dir.Path() / "data").string(), "--now", "2026-04-02T08:00:00",
                                                    "--input", file.string(), "--ads", ads, "--window", "270x480"});
    }
    int Money() {
        engine::SaveFile save(dir.Path() / "data" / "save.db");
        return save.GetInt("Money");
    }
    // Clicks `name` on every odd frame of [from, to): the loading scene takes a few frames.
    static std::string Clicks(const std::string& name, int from, int to) {
        std::string out;
        for (int f = from | 1; f < to; f += 2) out += std::to_string(f) + " click " + name + "\n";
        return out;
    }
};

TEST_F(DailyBonusRunTest, TheDoubleBonusPaysFiftyOnceAndASecondRunOfTheDayOpensNoDialog) {
    ASSERT_EQ(Run(Clicks("CollectDoubleButton", 1, 40) + Clicks("AdCloseButton", 41, 80), "instant"), 0);
    EXPECT_EQ(Money(), 450);
    ASSERT_EQ(Run(Clicks("CollectButton", 1, 80), "instant"), 0);
    EXPECT_EQ(Money(), 450) << "no dialog on a second run of the day";
}

// Quitting (or being killed) with the dialog open does not forfeit the day's bonus: the day starts
// when the dialog closes, so the next run of the day offers it again, and pays it once.
TEST_F(DailyBonusRunTest, ABonusLeftInItsDialogIsOfferedAgainOnTheNextRunAndPaidOnce) {
    ASSERT_EQ(Run("", "instant"), 0);
    EXPECT_EQ(Money(), 400);
    {
        engine::SaveFile save(dir.Path() / "data" / "save.db");
        EXPECT_EQ(save.GetInt("DailyBonusResettedDateTime"), 0) << "the day has not begun";
    }
    ASSERT_EQ(Run(Clicks("CollectButton", 1, 80), "instant"), 0);
    EXPECT_EQ(Money(), 425);
    ASSERT_EQ(Run(Clicks("CollectButton", 1, 80), "instant"), 0);
    EXPECT_EQ(Money(), 425) << "paid once a day";
}

}  // namespace

// Esc on the day's first dialog is its plain choice; with the dialog gone nothing is left to close.
TEST_F(RewardFlowTest, EscapeCollectsTheDaysBonusAsItsPlainChoice) {
    Start(AdSimulationMode::Instant, true);
    RunFor(0.1);
    ASSERT_TRUE(Shown("WelcomeBackDialog"));
    engine::Input::NewFrame();
    engine::Input::InjectKeyDown(engine::Key::Escape);
    Frame();
    engine::Input::NewFrame();
    engine::Input::InjectKeyUp(engine::Key::Escape);
    RunFor(0.1);
    EXPECT_FALSE(Shown("WelcomeBackDialog"));
    EXPECT_EQ(Money(), 425) << "the single amount: Esc never starts a video";
    EXPECT_FALSE(Aquarium::Content::EscapeCloser::CloseTopMost());
}
