// The game's advert components on the simulated networks driven by hand: the rewarded video's
// hand-over from the network's thread, its reconnect wait, the second network's message table and
// interval rule, the debug switch that silences it, the banner label and the start-up order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdNetworks.h"
#include "engine/ads/SimulatedAdMob.h"
#include "engine/ads/SimulatedAppLovin.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/device/Reachability.h"
#include "engine/ui/Text.h"
#include "game/app/StartupHooks.h"
#include "game/debug/DebugManager.h"
#include "game/framework/AdMobBanner.h"
#include "game/framework/AdMobInterstitial.h"
#include "game/framework/AdMobRewardVideo.h"
#include "game/framework/AppLovinAdsManager.h"
#include "game/framework/Localize.h"
#include "game/presentation/AdBannerView.h"
#include "tests/support/LogCapture.h"

using Aquarium::Framework::AdMobRewardVideo;
using Aquarium::Framework::AppLovinAdsManager;
using engine::ads::AdNetworks;
using engine::ads::AdSimulationMode;
using Events = std::vector<std::string>;

namespace {

// Each test drives an advert component by hand: it resolves the pending loads, steps the runtime
// so the component takes in the result, shows the advert, finishes or closes it, and steps again
// before checking. The fixtures build on each other: the base one makes the scene and puts the
// networks in manual mode, and the derived ones add a component, subscribe to its events and step
// once so that it starts. Results are read from three places: the events the subscribers noted,
// the captured log and the state of the simulated networks.
constexpr float Frame = 0.02f;

class AdComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.Scenes().CreateScene("Game");
        ads().SetSimulationMode(AdSimulationMode::Manual);
    }
    static AdNetworks& ads() { return AdNetworks::Current(); }
    static engine::ads::SimulatedAdMob& first() { return *ads().SimulatedFirst(); }
    static engine::ads::SimulatedAppLovin& second() { return *ads().SimulatedSecond(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) rt.Step(Frame);
    }
    // Runs in half-second steps, so Seconds(65) is 130 steps. 0.5 is exact in binary, so the loop
    // counter does not drift; a length that is no multiple of 0.5 is rounded up to the next half
    // second.
    void Seconds(double s) {
        for (double t = 0; t < s; t += 0.5) rt.Step(0.5f);
    }
    // The component has not been through a step when this returns, so a test can still set its
    // fields before the first Steps call.
    template <class T>
    T* Add(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }

    // Declared before the runtime, so it is built first and destroyed last: lines logged while the
    // runtime is torn down still have a capture to go to.
    TestSupport::LogCapture log;
    engine::Runtime rt;
};

// A rewarded-video component with a journal of what its subscribers heard, and on which thread.
class RewardVideoTest : public AdComponentTest {
protected:
    // The base set-up must come first, since the component needs a scene to live in. Subscribing
    // before the first step means that no event raised from then on is missed.
    void SetUp() override {
        AdComponentTest::SetUp();
        video = Add<AdMobRewardVideo>("AdMobRewardVideo");
        subs.push_back(video->OnAdRewarded([this] { Note("rewarded"); }));
        subs.push_back(video->OnAdClose([this] { Note("closed"); }));
        Steps(1);  // Start: the first request
    }
    void Note(const char* what) {
        heard.push_back(what);
        // Once false it stays false: a single event heard on another thread fails the check at the
        // end, whatever came after it.
        onMain = onMain && std::this_thread::get_id() == main;
    }
    // Resolving only hands the result over on the network's side; the step after it lets the
    // component take it in. A test that calls this starts with one advert ready to show.
    void LoadOne() {
        first().ResolveLoads(true);
        Steps(1);
        ASSERT_TRUE(video->IsLoaded());
    }

    AdMobRewardVideo* video = nullptr;
    // Held as long as the fixture. Members of a derived class are destroyed before those of its
    // base, so the subscriptions end while the runtime still exists.
    std::vector<engine::Subscription> subs;
    Events heard;
    bool onMain = true;
    // Taken when the fixture is constructed, on the same thread that later steps the runtime,
    // which makes it the thread that events must arrive on.
    std::thread::id main = std::this_thread::get_id();
};

// No load has been resolved, so there is nothing to show. The three steps give a wrongly raised
// event time to surface before the journal is checked.
TEST_F(RewardVideoTest, ShowBeforeTheFirstLoadReturnsFalseAndRaisesNothing) {
    EXPECT_FALSE(video->Show());
    Steps(3);
    EXPECT_TRUE(heard.empty());
}

TEST_F(RewardVideoTest, WatchedToTheEndRaisesRewardThenCloseOnceEachOnTheMainLoopEvenWithinOneFrame) {
    LoadOne();
    ASSERT_TRUE(video->Show());
    Steps(1);
    // Both events land on the worker before the next frame's step reads the flags.
    first().FinishVideo();
    ads().CloseShowing();
    Steps(1);
    EXPECT_EQ(heard, (Events{"rewarded", "closed"}));
    EXPECT_TRUE(onMain);
    // More frames show that the flags were used up: one left set would raise its event again and
    // push the count past 2.
    Steps(3);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(log.Has("HandleRewardBasedVideoRewarded event received for 10 coins"));
    EXPECT_TRUE(log.Has("AdMob Rewarded"));
    EXPECT_TRUE(log.Has("AdMob Closed"));
}

// FinishVideo is not called here, which is what makes this an early close: the journal must hold
// "closed" without "rewarded".
TEST_F(RewardVideoTest, ClosingEarlyRaisesCloseOnlyAndTheNextAdvertIsRequestedAtOnce) {
    LoadOne();
    ASSERT_TRUE(video->Show());
    Steps(1);
    ads().CloseShowing();
    Steps(1);
    EXPECT_EQ(heard, (Events{"closed"}));
    first().ResolveLoads(true);  // the close handler asked for the next one
    Steps(1);
    EXPECT_TRUE(video->IsLoaded());
}

// The test calls the handlers itself, in the network's place, and must not step before Show: a
// step would raise the events the normal way and leave no stale flags to clear.
TEST_F(RewardVideoTest, ShowClearsFlagsLeftOverFromAnEarlierAdvert) {
    LoadOne();
    // An earlier advert's events landed after the last step read the flags.
    video->HandleRewardBasedVideoRewarded({10.0, "coins"});
    video->HandleRewardBasedVideoClosed();  // asks for the next advert
    first().ResolveLoads(true);
    // Waits for the load result without stepping the runtime, so the advert is ready while the old
    // flags are still set.
    first().WaitForDeliveries();
    ASSERT_TRUE(video->Show());
    Steps(1);
    // If Show kept the old flags, this one step would have raised both "rewarded" and "closed" for
    // an advert that has only just opened.
    EXPECT_TRUE(heard.empty());
}

TEST_F(RewardVideoTest, AFailedLoadIsRetriedEveryThirtySecondsOnlyOnceTheNetworkIsBack) {
    engine::ScopedReachability down(engine::NetworkReachability::NotReachable);
    first().ResolveLoads(false);
    Steps(2);
    EXPECT_TRUE(log.Has("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(video->IsWaitingToReconnect());
    Seconds(65);  // two checks, both offline: no request
    // With no request pending there is nothing to resolve, so IsLoaded staying false shows that
    // neither offline check asked for an advert.
    first().ResolveLoads(true);
    Steps(1);
    EXPECT_FALSE(video->IsLoaded());
    EXPECT_TRUE(video->IsWaitingToReconnect());

    engine::ScopedReachability up(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Checks fall about 30, 60 and 90 seconds after the failure. 65 seconds have passed offline,
    // so 30 more reach 95 and take in the third check, the first one made with the network up.
    Seconds(30);
    EXPECT_FALSE(video->IsWaitingToReconnect());
    first().ResolveLoads(true);
    Steps(1);
    EXPECT_TRUE(video->IsLoaded());
}

TEST_F(AdComponentTest, TestModeUsesThePublishedTestUnitsAndOtherwiseTheAndroidUnits) {
    auto* banner = Add<Aquarium::Framework::AdMobBanner>("Banner");
    auto* interstitial = Add<Aquarium::Framework::AdMobInterstitial>("Interstitial");
    auto* video = Add<AdMobRewardVideo>("Video");
    banner->AndroidAdUnitId = "b";
    interstitial->AndroidAdUnitId = "i";
    video->AndroidAdUnitId = "r";
    EXPECT_EQ(banner->GetAdUnitId(), "b");
    EXPECT_EQ(interstitial->GetAdUnitId(), "i");
    EXPECT_EQ(video->GetAdUnitId(), "r");
    // The same components gave their own ids a moment ago, so the unit is chosen on each call to
    // GetAdUnitId and not fixed when the component is made.
    banner->testMode = interstitial->testMode = video->testMode = true;
    EXPECT_EQ(banner->GetAdUnitId(), engine::ads::TestAdUnitId::Banner);
    EXPECT_EQ(interstitial->GetAdUnitId(), engine::ads::TestAdUnitId::Interstitial);
    EXPECT_EQ(video->GetAdUnitId(), engine::ads::TestAdUnitId::Rewarded);
    // testMode is set before this first step, so the banner view found after it carries the test
    // unit.
    Steps(1);
    ASSERT_TRUE(banner->BannerView());
    EXPECT_EQ(banner->BannerView()->AdUnitId(), engine::ads::TestAdUnitId::Banner);
}

TEST_F(AdComponentTest, InterstitialShowsOnlyWhenLoadedAndTheNextIsLoadedAfterAClose) {
    auto* interstitial = Add<Aquarium::Framework::AdMobInterstitial>("Interstitial");
    Steps(1);
    EXPECT_FALSE(interstitial->Show());
    first().ResolveLoads(true);
    Steps(1);
    // A successful Show uses up the loaded advert. The next Show works only after a close, a new
    // request and another resolved load.
    ASSERT_TRUE(interstitial->Show());
    Steps(1);
    ASSERT_TRUE(ads().Showing().has_value());
    ads().CloseShowing();
    Steps(2);
    EXPECT_TRUE(log.Has("HandleAdClosed event received"));
    EXPECT_FALSE(interstitial->Show());  // the new one is still loading
    first().ResolveLoads(true);
    Steps(1);
    EXPECT_TRUE(interstitial->Show());
}

TEST_F(AdComponentTest, DebugSwitchesStartOffAndOnlyTheirSettersChangeThem) {
    auto* debug = Add<Aquarium::Debug::DebugManager>("DebugManager");
    EXPECT_FALSE(debug->IsAdOff() || debug->IsDebug() || debug->isDebugMenu() || debug->IsMoneyMax() ||
                 debug->IsBallInvicible() || debug->IsDebugVisual());
    EXPECT_EQ(debug->DebugLevel(), -1);
    EXPECT_EQ(debug->SpawnBallId(), -1);
    EXPECT_EQ(debug->DamageCount(), 0);
    // The largest unsigned 64-bit value, 2^64 - 1, which does not fit a signed type.
    EXPECT_EQ(debug->InitialMoney, 18446744073709551615ull);
    debug->isDebug(true);
    EXPECT_TRUE(debug->IsDebug());  // one flag under two names
}

class AppLovinTest : public AdComponentTest {
protected:
    // The clock is set to 09:00 before the manager exists, so every interval in these tests is
    // counted from a known time. The object must carry the receiver's name, because the network's
    // messages are sent to a game object by name.
    void SetUp() override {
        AdComponentTest::SetUp();
        clock->SetLocal(engine::DateTime(2026, 5, 1, 9, 0, 0));
        AppLovinAdsManager::Initialize();
        manager = Add<AppLovinAdsManager>(AppLovinAdsManager::ReceiverObjectName);
        subs.push_back(manager->onHandleShowResultFinished([this] { heard.push_back("approved"); }));
        subs.push_back(manager->onHandleVideoFinished([this] { heard.push_back("stopped"); }));
        Steps(1);
    }
    // Must stay above clockScope, whose initialiser takes this pointer; members are initialised in
    // the order they are declared.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::ScopedClock clockScope{clock};
    AppLovinAdsManager* manager = nullptr;
    std::vector<engine::Subscription> subs;
    Events heard;
};

TEST_F(AppLovinTest, StartUpRegistersTheReceiverAndTheNetworkReachesItOnTheMainLoop) {
    EXPECT_TRUE(second().Initialized());
    EXPECT_EQ(second().EventReceiver(), "AppLovinAdsManager");
    second().ResolveLoads(true);
    Steps(2);
    EXPECT_TRUE(log.Has("onAppLovinEventReceived ev=LOADEDREWARDED"));
    EXPECT_TRUE(manager->IsReadyRewardedAd());
}

TEST_F(AppLovinTest, InterstitialsAfterTheFirstNeedThirtyMinutesSinceTheLastClose) {
    second().ResolveLoads(true);
    Steps(1);
    ASSERT_TRUE(manager->ShowAd());  // the first one ignores the interval
    EXPECT_TRUE(log.Has("ShowAd success"));
    Steps(1);
    ads().CloseShowing();  // HIDDENINTER: a new preload, and the interval starts now
    Steps(2);
    // The next interstitial is made ready first, so the refusal below can come only from the
    // interval and not from a missing advert.
    second().ResolveLoads(true);
    Steps(1);

    clock->Advance(10 * 60);
    EXPECT_FALSE(manager->ShowAd());
    EXPECT_TRUE(log.HasContaining("ShowAd not elapsed 30 minutes TimeSpan.TotalMinutes=10"));
    clock->Advance(20 * 60);  // exactly 30 minutes
    EXPECT_TRUE(manager->ShowAd());
}

TEST_F(AppLovinTest, ShowAdWithNothingPreloadedStartsAPreloadAndLogsNothing) {
    // A baseline count, so lines logged during set-up do not matter; only what ShowAd itself adds
    // is compared.
    const size_t before = log.Lines().size();
    EXPECT_FALSE(manager->ShowAd());
    EXPECT_EQ(log.Lines().size(), before);
    second().ResolveLoads(true);
    EXPECT_TRUE(second().HasPreloadedInterstitial());
}

TEST_F(AppLovinTest, ShowRewardedAdWithNothingReadyWarnsOnceAndRequestsALoad) {
    EXPECT_FALSE(manager->ShowRewardedAd());
    // Counted instead of looked up, so that a second copy of the warning fails the test too.
    int warnings = 0;
    for (auto& l : log.Lines())
        if (l.level == engine::LogLevel::Warning && l.text == "IsIncentInterstitialReady == false") ++warnings;
    EXPECT_EQ(warnings, 1);
    second().ResolveLoads(true);
    EXPECT_TRUE(second().IsRewardedAdReady());
}

TEST_F(AppLovinTest, TheAdSwitchKeepsBothKindsOfAdvertOff) {
    // Both kinds are loaded before the switch goes on, so the refusals come from the switch. Once
    // it is off again, the rewarded advert shows without another load.
    second().ResolveLoads(true);
    Steps(1);
    Aquarium::Debug::DebugManager::Instance()->IsAdOff(true);
    EXPECT_FALSE(manager->ShowRewardedAd());
    EXPECT_FALSE(manager->ShowAd());
    EXPECT_FALSE(ads().Showing().has_value());
    Aquarium::Debug::DebugManager::Instance()->IsAdOff(false);
    EXPECT_TRUE(manager->ShowRewardedAd());
}

// For example, "x:LOADEDREWARDED" is first logged whole after "ev=", then as the bare key
// LOADEDREWARDED: a key may stand anywhere in the message. A message without a known key leaves
// just the "ev=" line and raises nothing.
TEST_F(AppLovinTest, EachMessageIsDispatchedByTheFirstTextItContains) {
    struct Case {
        std::string message;
        Events logged;  // after "onAppLovinEventReceived ev=..."
        Events heard;
    };
    const std::vector<Case> cases = {
        {"REWARDAPPROVEDINFO", {"onAppLovinEventReceived REWARDAPPROVEDINFO"}, {"approved"}},
        {"x:LOADEDREWARDED", {"onAppLovinEventReceived LOADEDREWARDED"}, {}},
        {"LOADREWARDEDFAILED", {"onAppLovinEventReceived LOADREWARDEDFAILED"}, {}},
        {"HIDDENREWARDED", {"onAppLovinEventReceived HIDDENREWARDED"}, {}},
        {"HIDDENINTER", {"onAppLovinEventReceived HIDDENINTER"}, {}},
        {"VIDEOSTOPPED", {"onAppLovinEventReceived VIDEOSTOPPED"}, {"stopped"}},
        // The table's order decides, not the message's.
        {"VIDEOSTOPPED REWARDAPPROVEDINFO", {"onAppLovinEventReceived REWARDAPPROVEDINFO"}, {"approved"}},
        {"HIDDENREWARDED LOADEDREWARDED", {"onAppLovinEventReceived LOADEDREWARDED"}, {}},
        {"SOMETHINGELSE", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // One manager serves all cases, so the journal is emptied and the log position noted
        // before each message.
        heard.clear();
        const size_t from = log.Lines().size();
        EXPECT_EQ(engine::SendMessage("AppLovinAdsManager", "onAppLovinEventReceived", c.message), 1u);
        Events logged;
        for (size_t i = from; i < log.Lines().size(); ++i) logged.push_back(log.Lines()[i].text);
        Events expected{"onAppLovinEventReceived ev=" + c.message};
        expected.insert(expected.end(), c.logged.begin(), c.logged.end());
        EXPECT_EQ(logged, expected);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(AppLovinTest, AClosedRewardedAdvertRestartsTheIntervalAndLoadsTheNext) {
    second().ResolveLoads(true);
    Steps(1);
    ASSERT_TRUE(manager->ShowAd());  // spends the first-time pass
    Steps(1);
    ads().CloseShowing();
    Steps(2);
    clock->Advance(40 * 60);
    ASSERT_TRUE(manager->ShowRewardedAd());
    Steps(1);
    second().FinishVideo();
    ads().CloseShowing();
    Steps(2);
    EXPECT_EQ(heard, (Events{"stopped", "approved"}));
    second().ResolveLoads(true);
    EXPECT_TRUE(manager->IsReadyRewardedAd());
    clock->Advance(5 * 60);
    // The interstitial closed at 09:00, the rewarded advert at 09:40, and it is now 09:45. Counted
    // from the interstitial, 45 minutes would be enough, so the refusal shows that the rewarded
    // close moved the start of the interval.
    EXPECT_FALSE(manager->ShowAd());  // 5 minutes since the rewarded advert closed
}

TEST_F(AdComponentTest, TheBannerLabelIsJapaneseOnJapaneseDevicesAndAdOnAllOthers) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"English", "Ad"}, {"Japanese", "広告"}, {"French", "Ad"}};
    auto* localize = Add<Aquarium::Framework::Localize>("Localize");
    rt.ProjectContainer().BindInstance<Aquarium::Framework::Localize>(localize);
    for (const auto& [language, expected] : cases) {
        SCOPED_TRACE(language);
        // The init-capture copies the string into the function, which stays with the component
        // after this pass of the loop.
        localize->SetSystemLanguageSource([language = language] { return language; });
        auto* host = engine::GameObject::Create("AdBanner");
        // Kept inactive until the view has its text field. Activating it fills the label at once,
        // as no step runs before the check.
        host->SetActive(false);
        auto* text = host->AddComponent<engine::Text>("");
        host->AddComponent<Aquarium::Presentation::AdBannerView>()->_adBannerText = text;
        host->SetActive(true);
        EXPECT_EQ(text->GetText(), expected);
    }
}

TEST(StartupHooks, RunBySlotWhateverTheOrderTheyWereAddedIn) {
    using Aquarium::App::StartupHooks;
    StartupHooks hooks;
    Events ran;
    hooks.Add(StartupHooks::Slot::AppLovin, "second", [&] { ran.push_back("second"); });
    hooks.Add(StartupHooks::Slot::AdMob, "first", [&] { ran.push_back("first"); });
    // A hook that throws is logged under its name and does not stop the others or reach the caller
    // of RunAll.
    hooks.Add(StartupHooks::Slot::Haptics, "haptics", [&] { throw std::runtime_error("no motor"); });
    TestSupport::LogCapture log;
    hooks.RunAll();
    EXPECT_EQ(ran, (Events{"first", "second"}));
    EXPECT_TRUE(log.HasContaining("Start-up hook haptics failed: no motor"));
    hooks.RunAll();  // once per process
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(StartupHooks::Standard().Order(),
              (Events{"ApplicationInitializer", "AdMobInitializer", "AppLovinAdsManager"}));
}

}  // namespace
