// The first simulated network on its own, stepped frame by frame: each mode's event sequence, the
// thread the events arrive on, the showing state and its close button, and destroying an advert
// while its events are on the way; each with the deliveries on a thread of their own and on the
// main loop (a build without threads).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/SimulatedAdMob.h"
#include "engine/core/Worker.h"
#include "tests/engine/ads/AdsTestSupport.h"
#include "tests/support/LogCapture.h"

using engine::ads::AdFormat;
using engine::ads::AdMobAd;
using engine::ads::AdRequest;
using engine::ads::AdSimulationMode;
using engine::ads::SimulatedAdMob;
using Events = std::vector<std::string>;

namespace {

// Steps simulated adverts by hand, in frames of this many seconds, and checks which events reach
// the handlers, in what order and on which thread. A test asks for a load or a show, moves time
// with Advance or settles the outcome with the manual hooks, and then compares the journal. Events
// arrive on the simulator's worker thread, so WaitForDeliveries has to come between the action and
// any look at the journal. The showing state and the visible banners are read from the simulator
// itself and need no such wait.
constexpr double Frame = 0.02;

// Turns each advert event into one line of text, so a whole sequence can be compared as a list.
// The handlers hold a reference to the journal and run on the worker, so the journal must outlive
// the last delivery. Callers keep the returned subscriptions for as long as they expect events.
std::vector<engine::Subscription> Record(AdMobAd& ad, AdsTest::EventJournal& journal) {
    std::vector<engine::Subscription> subs;
    subs.push_back(ad.OnAdLoaded([&] { journal.Add("loaded"); }));
    subs.push_back(ad.OnAdFailedToLoad([&](const engine::ads::AdError& e) { journal.Add("failed:" + e.message); }));
    subs.push_back(ad.OnAdOpening([&] { journal.Add("opening"); }));
    subs.push_back(ad.OnAdClosed([&] { journal.Add("closed"); }));
    subs.push_back(ad.OnUserEarnedReward([&](const engine::ads::Reward& r) {
        // The cast drops the fraction; to_string on a floating amount would print 10.000000
        // instead of 10.
        journal.Add("reward:" + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    }));
    return subs;
}

struct AdMobTest : testing::TestWithParam<engine::WorkerKind> {
    engine::ScopedWorkerKind kind{GetParam()};
    AdsTest::EventJournal journal;

    static bool Threaded() { return GetParam() == engine::WorkerKind::Threaded; }

    // Steps frames until the journal grows or `limit` frames passed; the number of frames stepped.
    static int StepUntilEvent(SimulatedAdMob& sim, AdsTest::EventJournal& journal, int limit) {
        // The baseline is taken on entry, so an event still on its way from an earlier action
        // would count as this call's. Callers that care about the frame number drain the
        // deliveries first.
        size_t before = journal.Events().size();
        for (int frame = 1; frame <= limit; ++frame) {
            sim.Advance(Frame);
            // Without this wait the worker could deliver after the size check, and the event would
            // be counted a frame late.
            sim.WaitForDeliveries();
            if (journal.Events().size() > before) return frame;
        }
        // The same -1 stands in the case table for an outcome that does not come by itself, so the
        // two compare directly.
        return -1;
    }
};

INSTANTIATE_TEST_SUITE_P(Workers, AdMobTest,
                         testing::Values(engine::WorkerKind::Threaded, engine::WorkerKind::MainLoop),
                         [](const testing::TestParamInfo<engine::WorkerKind>& info) {
                             return info.param == engine::WorkerKind::Threaded ? "Threaded" : "MainLoop";
                         });

}  // namespace

TEST_P(AdMobTest, EachModeLoadsAndPlaysARewardedVideoOnItsOwnTimeAndRaisesOnTheWorker) {
    struct Case {
        AdSimulationMode mode;
        int loadFrame;        // frames after LoadAd until its outcome; -1: none by itself
        std::string outcome;  // loaded or failed
        int videoFrames;      // frames after Show until the reward; -1: never by itself
    };
    // A second of 0.02 s frames is 50; the frame that asked never counts.
    const std::vector<Case> cases = {
        {AdSimulationMode::Test, 51, "loaded", 251},
        {AdSimulationMode::Instant, 2, "loaded", 2},
        {AdSimulationMode::NoFill, 51, "failed:No fill", 0},
        {AdSimulationMode::Manual, -1, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SimulatedAdMob sim(c.mode);
        AdsTest::EventJournal journal;
        auto ad = sim.CreateRewardedAd("unit");
        auto subs = Record(*ad, journal);
        ad->LoadAd(AdRequest::Default());
        EXPECT_EQ(StepUntilEvent(sim, journal, 400), c.loadFrame);
        if (c.loadFrame < 0) {
            EXPECT_TRUE(journal.Events().empty());
            continue;
        }
        EXPECT_EQ(journal.Events(), Events{c.outcome});
        EXPECT_EQ(ad->IsLoaded(), c.outcome == "loaded");
        if (c.outcome != "loaded") continue;

        ad->Show();
        sim.WaitForDeliveries();
        EXPECT_FALSE(ad->IsLoaded());  // showing consumes it
        EXPECT_EQ(StepUntilEvent(sim, journal, 400), c.videoFrames);
        sim.CloseShowing();
        sim.WaitForDeliveries();
        EXPECT_EQ(journal.Events(), (Events{"loaded", "opening", "reward:10 coins", "closed"}));
        for (auto id : journal.Threads()) {
            // Off the main loop where there are threads; on it, between frames, where there are none.
            EXPECT_EQ(id != std::this_thread::get_id(), Threaded());
            EXPECT_EQ(id, sim.DeliveryThread());
        }
        EXPECT_FALSE(sim.Showing());
    }
}

TEST_P(AdMobTest, TheManualModeWaitsForTheHooks) {
    SimulatedAdMob sim(AdSimulationMode::Manual);
    auto ad = sim.CreateRewardedAd("unit");
    auto subs = Record(*ad, journal);
    ad->LoadAd(AdRequest::Default());
    sim.ResolveLoads(false);
    ad->LoadAd(AdRequest::Default());
    sim.ResolveLoads(true);
    ad->Show();
    for (int i = 0; i < 1000; ++i) sim.Advance(Frame);  // 20 s: the video never ends by itself
    sim.WaitForDeliveries();
    EXPECT_EQ(journal.Events(), (Events{"failed:No fill", "loaded", "opening"}));
    sim.FinishVideo();
    sim.CloseShowing();
    sim.WaitForDeliveries();
    EXPECT_EQ(journal.Events(), (Events{"failed:No fill", "loaded", "opening", "reward:10 coins", "closed"}));
}

TEST_P(AdMobTest, TheShowingStateCountsDownAndAnEarlyCloseEarnsNothing) {
    SimulatedAdMob sim(AdSimulationMode::Test);
    auto ad = sim.CreateRewardedAd("unit");
    auto subs = Record(*ad, journal);
    EXPECT_FALSE(sim.Showing());
    {
        TestSupport::LogCapture log;
        ad->Show();  // nothing loaded yet: ignored
        EXPECT_TRUE(log.Has("Simulated advert: Show of unit with no advert loaded is ignored"));
    }
    EXPECT_FALSE(sim.Showing());
    ad->LoadAd(AdRequest::Default());
    sim.ResolveLoads(true);
    ad->Show();
    sim.Advance(Frame);  // the frame it was shown in does not count
    for (int i = 0; i < 100; ++i) sim.Advance(Frame);
    auto shown = sim.Showing();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->format, AdFormat::Rewarded);
    EXPECT_NEAR(shown->durationSeconds, 5.0, 1e-9);
    EXPECT_NEAR(shown->secondsLeft, 3.0, 1e-6);
    EXPECT_FALSE(shown->rewardEarned);
    EXPECT_TRUE(shown->canClose);

    sim.CloseShowing();
    for (int i = 0; i < 300; ++i) sim.Advance(Frame);
    sim.WaitForDeliveries();
    EXPECT_EQ(journal.Events(), (Events{"loaded", "opening", "closed"}));
    EXPECT_FALSE(sim.Showing());
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_P(AdMobTest, AtTheEndTheRewardIsEarnedAndStaysOnScreenUntilClosedRewardFirstInOneFrame) {
    SimulatedAdMob sim(AdSimulationMode::Instant);
    auto ad = sim.CreateRewardedAd("unit");
    auto subs = Record(*ad, journal);
    ad->LoadAd(AdRequest::Default());
    sim.ResolveLoads(true);
    ad->Show();
    sim.Advance(Frame);
    sim.Advance(Frame);
    sim.Advance(Frame);
    auto shown = sim.Showing();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->rewardEarned);
    EXPECT_EQ(shown->secondsLeft, 0.0);

    // Reward and close decided between the same two frames: both raised, the reward first.
    SimulatedAdMob sameFrame(AdSimulationMode::Manual);
    AdsTest::EventJournal other;
    auto ad2 = sameFrame.CreateRewardedAd("unit");
    auto subs2 = Record(*ad2, other);
    ad2->LoadAd(AdRequest::Default());
    sameFrame.ResolveLoads(true);
    ad2->Show();
    sameFrame.FinishVideo();
    sameFrame.CloseShowing();
    sameFrame.WaitForDeliveries();
    EXPECT_EQ(other.Events(), (Events{"loaded", "opening", "reward:10 coins", "closed"}));
}

TEST_P(AdMobTest, InterstitialsAndBannersNeverRaiseARewardAndBannersShowOnceLoaded) {
    SimulatedAdMob sim(AdSimulationMode::Instant);
    auto interstitial = sim.CreateInterstitial("inter");
    auto banner = sim.CreateBanner("banner", engine::ads::AdSize::Banner(), engine::ads::AdPosition::Bottom);
    auto subs = Record(*interstitial, journal);
    AdsTest::EventJournal bannerJournal;
    auto bannerSubs = Record(*banner, bannerJournal);
    interstitial->LoadAd(AdRequest::Default());
    banner->LoadAd(AdRequest::Default());
    EXPECT_TRUE(sim.VisibleBanners().empty());
    sim.Advance(Frame);
    sim.Advance(Frame);
    ASSERT_EQ(sim.VisibleBanners().size(), 1u);
    EXPECT_EQ(sim.VisibleBanners()[0].position, engine::ads::AdPosition::Bottom);
    EXPECT_EQ(sim.VisibleBanners()[0].size.height, 50);

    interstitial->Show();
    for (int i = 0; i < 5; ++i) sim.Advance(Frame);
    ASSERT_TRUE(sim.Showing());
    EXPECT_EQ(sim.Showing()->format, AdFormat::Interstitial);
    EXPECT_FALSE(sim.Showing()->rewardEarned);
    sim.CloseShowing();
    sim.WaitForDeliveries();
    EXPECT_EQ(journal.Events(), (Events{"loaded", "opening", "closed"}));
    EXPECT_EQ(bannerJournal.Events(), (Events{"loaded"}));
}

TEST_P(AdMobTest, NoEventAfterDestroyEvenWhenItWasAlreadyOnItsWay) {
    SimulatedAdMob sim(AdSimulationMode::Manual);
    auto blocker = sim.CreateInterstitial("blocker");
    auto victim = sim.CreateInterstitial("victim");
    std::mutex m;
    std::condition_variable cv;
    bool inside = false, release = false, blockerLoaded = false;
    auto holdWorker = blocker->OnAdLoaded([&] {
        std::unique_lock lock(m);
        blockerLoaded = true;
        if (!Threaded()) return;  // on the main loop nothing else can run meanwhile
        inside = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    std::atomic<int> victimEvents{0};
    auto victimSub = victim->OnAdLoaded([&] { ++victimEvents; });

    blocker->LoadAd(AdRequest::Default());
    victim->LoadAd(AdRequest::Default());
    sim.ResolveLoads(true);  // both loaded events handed over; a thread is held in the first
    if (Threaded()) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return inside; });
    }
    victim->Destroy();
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    sim.WaitForDeliveries();
    EXPECT_EQ(victimEvents.load(), 0);
    {
        std::lock_guard lock(m);
        EXPECT_TRUE(blockerLoaded);
    }

    // Destroyed while loading: the load never ends, and a later load or show does nothing.
    auto loading = sim.CreateRewardedAd("loading");
    auto subs = Record(*loading, journal);
    loading->LoadAd(AdRequest::Default());
    loading->Destroy();
    sim.ResolveLoads(true);
    loading->LoadAd(AdRequest::Default());
    loading->Show();
    sim.WaitForDeliveries();
    EXPECT_TRUE(journal.Events().empty());
    EXPECT_FALSE(loading->IsLoaded());
}

TEST_P(AdMobTest, DisposeAndDestroyWaitForAHandlerUnderWayAndAHandlerMayReplaceItsOwnAdvert) {
    SimulatedAdMob sim(AdSimulationMode::Manual);
    auto ad = sim.CreateInterstitial("unit");
    std::atomic<bool> running{false}, finished{false};
    auto slow = ad->OnAdLoaded([&] {
        running = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    ad->LoadAd(AdRequest::Default());
    sim.ResolveLoads(true);
    if (Threaded()) {  // only a thread can be inside a handler while the main loop goes on
        while (!running) std::this_thread::yield();
        slow.Dispose();
        EXPECT_TRUE(finished.load());  // Dispose returned only after the handler did
    } else {
        sim.WaitForDeliveries();
        EXPECT_TRUE(finished.load());
        slow.Dispose();
    }

    // The pattern of a closed handler: destroy the closed advert and load a new one, on the worker.
    std::shared_ptr<AdMobAd> next;
    std::mutex nextMutex;
    auto onClosed = ad->OnAdClosed([&] {
        ad->Destroy();
        auto made = sim.CreateInterstitial("unit");
        made->LoadAd(AdRequest::Default());
        std::lock_guard lock(nextMutex);
        next = made;
    });
    ad->Show();
    sim.CloseShowing();
    sim.WaitForDeliveries();
    sim.Advance(Frame);
    sim.ResolveLoads(true);
    std::lock_guard lock(nextMutex);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->IsLoaded());
}

TEST_P(AdMobTest, InitializeCompletesOnTheWorker) {
    SimulatedAdMob sim;
    std::atomic<bool> done{false};
    std::thread::id on;
    std::mutex m;
    sim.Initialize([&](const engine::ads::InitializationStatus& status) {
        std::lock_guard lock(m);
        on = std::this_thread::get_id();
        done = status.initialized;
    });
    sim.WaitForDeliveries();
    EXPECT_TRUE(done.load());
    std::lock_guard lock(m);
    EXPECT_EQ(on, sim.DeliveryThread());
}

TEST(AdSimulationMode, ParsesTheProgramsNames) {
    using engine::ads::ParseAdSimulationMode;
    EXPECT_EQ(ParseAdSimulationMode("test"), AdSimulationMode::Test);
    EXPECT_EQ(ParseAdSimulationMode("nofill"), AdSimulationMode::NoFill);
    EXPECT_EQ(ParseAdSimulationMode("instant"), AdSimulationMode::Instant);
    EXPECT_EQ(ParseAdSimulationMode("manual"), AdSimulationMode::Manual);
    // Names are matched by case, and an unknown one gives an empty result rather than a default
    // mode.
    EXPECT_FALSE(ParseAdSimulationMode("Test"));
    EXPECT_FALSE(ParseAdSimulationMode(""));
}
