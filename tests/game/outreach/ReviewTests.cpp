// The launch counts of both review prompts, when the dialog prompt is due, and what its buttons do.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/device/LinkOpener.h"
#include "engine/ui/Button.h"
#include "game/framework/AndroidReviewDialogPresenter.h"
#include "game/framework/AndroidReviewDialogView.h"
#include "game/framework/ApplicationInitializer.h"
#include "game/framework/HapticFeedback.h"
#include "game/framework/Review.h"
#include "game/framework/ReviewOnLaunch.h"
#include "tests/support/SaveWorld.h"

namespace {

using VelmarFramework::AndroidReviewDialogPresenter;
using VelmarFramework::AndroidReviewDialogView;

// Runs the app again and again over one set of preferences, so that launch counts and the answer
// to the prompt carry over as they do for a player. Each launch has a runtime of its own, while
// the list of opened links belongs to the test and collects over all of them.
class ReviewTest : public testing::Test, public TestSupport::SaveWorld {
protected:
    // Installed in each runtime the test makes, with the world's clock.
    engine::LinkOpener::Launcher recordLaunch = [this](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    };

    // One run of the app: a scene with the dialog prompt and its (hidden) dialog.
    struct Launch {
        // Declared first, so that the clock and launcher scopes end before the runtime they are
        // installed in.
        engine::Runtime rt;
        std::optional<engine::ScopedClock> clockScope;
        std::optional<engine::ScopedService<engine::LinkOpener::Launcher>> launcherScope;
        VelmarFramework::Review* review = nullptr;
        AndroidReviewDialogPresenter* dialog = nullptr;
        AndroidReviewDialogView* view = nullptr;
    };
    // Builds the scene and runs one frame, after which the launch has been counted. The dialog is
    // wired first and then hidden, so it is visible afterwards only if the prompt has shown it.
    std::unique_ptr<Launch> StartLaunch() {
        auto launch = std::make_unique<Launch>();
        launch->clockScope.emplace(clock);
        launch->launcherScope.emplace(recordLaunch);
        launch->rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        launch->rt.Scenes().CreateScene("Tests/Review");
        auto* dialogObject = engine::GameObject::Create("AndroidReviewDialog");
        launch->view = dialogObject->AddComponent<AndroidReviewDialogView>();
        // Each pair names a child object and the view's field for it; the loop makes the child
        // with its button and stores it through the pointer to member. This happens before the
        // presenter is added, so the presenter finds the buttons in place.
        for (auto [name, field] : {std::pair{"RequestButton", &AndroidReviewDialogView::_requestButton},
                                   std::pair{"ReviewButton", &AndroidReviewDialogView::_reviewButton},
                                   std::pair{"NotReviewButton", &AndroidReviewDialogView::_notReviewButton}})
            launch->view->*field =
                engine::GameObject::Create(name, &dialogObject->GetTransform())->AddComponent<engine::Button>();
        launch->dialog = dialogObject->AddComponent<AndroidReviewDialogPresenter>();
        launch->dialog->requestUrl = "https://example.org/feedback";
        dialogObject->SetActive(false);
        launch->review = engine::GameObject::Create("Review")->AddComponent<VelmarFramework::Review>();
        launch->review->androidURL = "https://example.org/store";
        launch->review->_androidReviewDialogPresenter = launch->dialog;
        launch->rt.Step(0.02f);
        return launch;
    }
    // Starts launches until the count reaches n; returns the last one.
    std::unique_ptr<Launch> LaunchUpTo(int n) {
        // Runs n launches on top of the stored count: from an empty store LaunchUpTo(4) ends at 4,
        // and a second call ends at 8. With n = 0 the result is null.
        std::unique_ptr<Launch> launch;
        for (int i = 0; i < n; ++i) {
            // Ends the old launch before the next is built. The assignment alone would build the
            // new runtime while the old one still exists.
            launch.reset();
            launch = StartLaunch();
        }
        return launch;
    }

    std::vector<std::string> opened;
};

// The count starts at 1, so with nine launches the fourth and the eighth are due. Nobody answers
// here, so the prompt keeps coming back.
TEST_F(ReviewTest, CountsOneALaunchAndIsDueOnEveryFourthUntilAnswered) {
    std::vector<bool> due;
    for (int n = 1; n <= 9; ++n) {
        auto launch = StartLaunch();
        EXPECT_EQ(launch->review->GetLaunchCount(), n);
        due.push_back(launch->review->ShouldRequest());
    }
    EXPECT_EQ(due, (std::vector<bool>{false, false, false, true, false, false, false, true, false}));
    EXPECT_EQ(prefs.GetInt("LaunchCountForReview", -1), 9);
}

TEST_F(ReviewTest, RequestShowsTheDialogWithTheStoreLink) {
    auto launch = LaunchUpTo(4);
    ASSERT_TRUE(launch->review->ShouldRequest());
    EXPECT_FALSE(launch->dialog->GetGameObject().ActiveSelf());
    // The frame after the request gives the dialog time to come up. The presenter gets its store
    // link from the review's androidURL.
    launch->review->Request();
    launch->rt.Step(0.02f);
    EXPECT_TRUE(launch->dialog->GetGameObject().ActiveSelf());
    EXPECT_EQ(launch->dialog->storeUrl, "https://example.org/store");
}

TEST_F(ReviewTest, EachButtonOpensItsLinkEndsThePromptsAndHidesTheDialog) {
    struct Case {
        const char* button;
        // Picks the view's button to click, so one loop can serve all three.
        engine::Ref<engine::Button> AndroidReviewDialogView::*field;
        std::vector<std::string> opened;
    } cases[] = {
        {"ReviewButton", &AndroidReviewDialogView::_reviewButton, {"https://example.org/store"}},
        {"RequestButton", &AndroidReviewDialogView::_requestButton, {"https://example.org/feedback"}},
        {"NotReviewButton", &AndroidReviewDialogView::_notReviewButton, {}},
    };
    for (const Case& c : cases) {
        // Both keys go, because the answer from the case before would end the prompts for this one
        // as well.
        prefs.DeleteKey("LaunchCountForReview");
        prefs.DeleteKey("ReviewCompletedKey");
        opened.clear();
        auto launch = LaunchUpTo(4);
        launch->review->Request();
        launch->rt.Step(0.02f);
        (launch->view->*c.field)->Click();
        // Declining opens no link, but it ends the prompts just as the other two buttons do.
        EXPECT_EQ(opened, c.opened) << c.button;
        EXPECT_FALSE(launch->dialog->GetGameObject().ActiveSelf()) << c.button;
        EXPECT_EQ(prefs.GetInt("ReviewCompletedKey", 0), 1) << c.button;
        launch.reset();
        // The eighth launch would be due by its count, so only the stored answer can make it
        // false.
        launch = LaunchUpTo(4);  // launch 8
        EXPECT_EQ(launch->review->GetLaunchCount(), 8);
        EXPECT_FALSE(launch->review->ShouldRequest()) << c.button;
    }
}

TEST_F(ReviewTest, ClosingTheAppWithTheDialogUpAsksAgainOnTheNextDueLaunch) {
    auto launch = LaunchUpTo(4);
    launch->review->Request();
    launch->rt.Step(0.02f);
    // The app ends without a click, so no answer is stored and the eighth launch is due again.
    launch.reset();
    launch = LaunchUpTo(4);
    EXPECT_EQ(launch->review->GetLaunchCount(), 8);
    EXPECT_TRUE(launch->review->ShouldRequest());
}

// ShouldRequest looks at the count and not at the dialog, so it stays true; Request then has to
// cope with the missing presenter.
TEST_F(ReviewTest, WithoutADialogRequestDoesNothingButTheCountStillDecides) {
    auto launch = LaunchUpTo(4);
    launch->review->_androidReviewDialogPresenter = nullptr;
    EXPECT_TRUE(launch->review->ShouldRequest());
    launch->review->Request();
    launch->rt.Step(0.02f);
    EXPECT_FALSE(launch->dialog->GetGameObject().ActiveSelf());
}

// This prompt reports 0 on the first launch, so count 4 is the fifth launch. The totals after each
// launch go from 0 to 1 there and stay at 1 for counts 5 and 6.
TEST_F(ReviewTest, TheDialoglessPromptCountsFromZeroAndOpensTheStoreOnCountFourOnly) {
    std::vector<int> counts;
    std::vector<size_t> openedAfter;
    for (int n = 0; n < 7; ++n) {
        engine::Runtime rt;
        engine::ScopedClock clockScope{clock};
        engine::ScopedService<engine::LinkOpener::Launcher> launcherScope{recordLaunch};
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        rt.Scenes().CreateScene("Tests/Review");
        auto* go = engine::GameObject::Create("App");
        auto* review = go->AddComponent<Velmar::Review>();
        review->androidURL = "https://example.org/store";
        // The review is handed over before the first frame, in which the initializer makes use of
        // it.
        go->AddComponent<Aquarium::Framework::ApplicationInitializer>()->_review = review;
        rt.Step(0.02f);
        counts.push_back(review->GetLaunchCount());
        openedAfter.push_back(opened.size());
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(openedAfter, (std::vector<size_t>{0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/store"}));
}

TEST(ApplicationInitializer, TheStartUpHookTurnsOffAndroidEmulation) {
    // Switched on first, so that the false below can only come from Initialize.
    Velmar::HapticFeedback::SetAndroidEmulate(true);
    Aquarium::Framework::ApplicationInitializer::Initialize();
    EXPECT_FALSE(Velmar::HapticFeedback::AndroidEmulate());
}

}  // namespace
