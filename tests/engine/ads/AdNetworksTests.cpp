// Both simulated networks as the runtime drives them: the second one's messages reach
// "onAppLovinEventReceived" on the named object on the main loop, the first one's events come from
// its worker and a component hands them to its Update through flags, and a runtime that goes away
// while a handler runs on the worker is safe.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdNetworks.h"
#include "engine/ads/MainLoopHandOff.h"
#include "engine/ads/SimulatedAdMob.h"
#include "engine/ads/SimulatedAppLovin.h"
#include "engine/core/Engine.h"
#include "engine/core/Messages.h"
#include "tests/support/LogCapture.h"

using engine::ads::AdNetworks;
using engine::ads::AdSimulationMode;
using Events = std::vector<std::string>;

namespace {

// Fifty steps make one simulated second, and the step counts in the tests rest on that: 200 steps
// are 4 s of advert, 100 more bring it to 6 s. Changing this value shifts every such count.
constexpr float StepSeconds = 0.02f;

// The receiving end of the second network: notes each message, the step it came in and its thread.
class Receiver : public engine::Component, public engine::MessageReceiver {
public:
    Events messages;
    std::vector<int> steps;
    bool allOnMainThread = true;
    // Points at the fixture's step counter, which AddReceiver sets only after the component
    // exists. While it is null, the handler records -1 instead of a step number.
    int* step = nullptr;
    // Taken at construction, so the receiver has to be created on the thread that steps the
    // runtime, or the thread check compares against the wrong one.
    std::thread::id mainThread = std::this_thread::get_id();

    Receiver() {
        RegisterMessage(std::string(engine::ads::AppLovinSdk::EventMethod), [this](const std::string& message) {
            messages.push_back(message);
            steps.push_back(step ? *step : -1);
            // Once one message has come in on another thread this stays false, so a single check
            // at the end of a test covers every message.
            allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
        });
    }
};

// A rewarded advert of the first network whose handlers only set flags; Update turns them into a
// journal on the main loop.
class RewardProbe : public engine::Component {
public:
    Events seen;
    std::vector<int> seenAtStep;
    int* step = nullptr;
    std::shared_ptr<engine::ads::AdMobAd> ad;
    // Atomic because the worker sets them while Update reads and clears them. offMain starts true
    // and can only be lowered, so it would also be true if no handler had run; it means something
    // only together with a check of the journal.
    std::atomic<bool> loaded{false}, opened{false}, rewarded{false}, closed{false}, offMain{true};

protected:
    void Start() override {
        ad = AdNetworks::Current().AdMob().CreateRewardedAd("probe");
        const auto main = std::this_thread::get_id();
        // The handlers keep their own copy of this lambda, since they run after Start has
        // returned. offMain is written before the flag, so an Update that sees the flag also sees
        // the result of the thread check.
        auto note = [this, main](std::atomic<bool>& flag) {
            if (std::this_thread::get_id() == main) offMain = false;
            flag = true;
        };
        // The handlers capture this component, so Own ties each subscription to its lifetime. All
        // four are in place before LoadAd, so an early answer from the worker finds its handler.
        Own(ad->OnAdLoaded([this, note] { note(loaded); }));
        Own(ad->OnAdOpening([this, note] { note(opened); }));
        Own(ad->OnUserEarnedReward([this, note](const engine::ads::Reward&) { note(rewarded); }));
        Own(ad->OnAdClosed([this, note] { note(closed); }));
        ad->LoadAd(engine::ads::AdRequest::Default());
    }
    void Update() override {
        // The order of these calls, not the order of arrival, decides the journal within one
        // Update: if opening and reward are both pending, opening is still written first.
        Take(loaded, "loaded");
        Take(opened, "opening");
        Take(rewarded, "reward");  // before the close, as the game's own step does
        Take(closed, "closed");
    }

private:
    void Take(std::atomic<bool>& flag, const char* name) {
        // Reading and clearing are one atomic operation, so an event raised between them is not
        // lost. Two events of the same kind before one Update merge into one entry.
        if (!flag.exchange(false)) return;
        seen.emplace_back(name);
        seenAtStep.push_back(step ? *step : -1);
    }
};

class Owner : public engine::Component {};

struct AdNetworksTest : testing::Test {
    engine::Runtime rt;
    int step = 0;
    void SetUp() override { rt.Scenes().CreateScene("Test"); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the runtime steps, so callbacks during the first step read 1, not 0.
            ++step;
            rt.Step(StepSeconds);
        }
    }
    Receiver* AddReceiver(const std::string& objectName = "AppLovinAdsManager") {
        auto* r = engine::GameObject::Create(objectName)->AddComponent<Receiver>();
        r->step = &step;
        return r;
    }
};

}  // namespace

TEST_F(AdNetworksTest, SecondNetworkMessagesReachTheNamedObjectOnTheMainLoopAFrameAfterTheyAreDecided) {
    Receiver* receiver = AddReceiver();
    auto& ads = AdNetworks::Current();
    auto& net = ads.AppLovin();
    net.Initialize();
    net.SetEventReceiver("AppLovinAdsManager");
    net.LoadRewardedAd();
    net.PreloadInterstitial();

    Steps(51);  // the first frame never counts; a second of frames later the load is decided
    // The advert is ready in step 51, but its message arrives only in step 52.
    EXPECT_TRUE(receiver->messages.empty());
    EXPECT_TRUE(net.IsRewardedAdReady());
    EXPECT_TRUE(net.HasPreloadedInterstitial());  // interstitials load without a message
    Steps(1);
    EXPECT_EQ(receiver->messages, Events{"LOADEDREWARDED"});
    EXPECT_EQ(receiver->steps, std::vector<int>{52});

    net.ShowRewardedAd();
    EXPECT_FALSE(net.IsRewardedAdReady());
    // The reward falls between these two waits: not yet earned after 200 steps, earned after 300.
    Steps(200);
    ASSERT_TRUE(ads.Showing());
    EXPECT_FALSE(ads.Showing()->rewardEarned);
    Steps(100);
    ASSERT_TRUE(ads.Showing());
    EXPECT_TRUE(ads.Showing()->rewardEarned);
    EXPECT_EQ(receiver->messages, (Events{"LOADEDREWARDED", "VIDEOSTOPPED", "REWARDAPPROVEDINFO"}));
    ads.CloseShowing();
    Steps(1);
    EXPECT_EQ(receiver->messages.back(), "HIDDENREWARDED");
    EXPECT_FALSE(ads.Showing());

    // Needs no new load: the interstitial preloaded at the start of the test is still held.
    net.ShowInterstitial();
    Steps(3);
    ASSERT_TRUE(ads.Showing());
    EXPECT_EQ(ads.Showing()->format, engine::ads::AdFormat::Interstitial);
    ads.CloseShowing();
    Steps(1);
    EXPECT_EQ(receiver->messages,
              (Events{"LOADEDREWARDED", "VIDEOSTOPPED", "REWARDAPPROVEDINFO", "HIDDENREWARDED", "HIDDENINTER"}));
    EXPECT_TRUE(receiver->allOnMainThread);
}

TEST_F(AdNetworksTest, SecondNetworkEarlyCloseStopsWithoutRewardAndNoFillFailsEveryLoad) {
    Receiver* receiver = AddReceiver();
    auto& ads = AdNetworks::Current();
    auto& net = ads.AppLovin();
    net.SetEventReceiver("AppLovinAdsManager");
    ads.SetSimulationMode(AdSimulationMode::Instant);
    net.LoadRewardedAd();
    Steps(3);
    net.ShowRewardedAd();
    Steps(1);
    ads.CloseShowing();  // before the end of its (one frame) video
    Steps(1);
    EXPECT_EQ(receiver->messages, (Events{"LOADEDREWARDED", "VIDEOSTOPPED", "HIDDENREWARDED"}));

    receiver->messages.clear();
    ads.SetSimulationMode(AdSimulationMode::NoFill);
    net.LoadRewardedAd();
    net.PreloadInterstitial();
    Steps(60);
    // Two loads failed but one message came: only the rewarded load reports its failure, the
    // interstitial's shows just in HasPreloadedInterstitial.
    EXPECT_EQ(receiver->messages, Events{"LOADREWARDEDFAILED"});
    EXPECT_FALSE(net.IsRewardedAdReady());
    EXPECT_FALSE(net.HasPreloadedInterstitial());
    TestSupport::LogCapture log;
    net.ShowRewardedAd();  // nothing ready: nothing shows
    EXPECT_FALSE(ads.Showing());
    EXPECT_TRUE(log.Has("Simulated advert: nothing ready to show"));
}

TEST_F(AdNetworksTest, AMessageForAMissingObjectOrMethodIsAWarningNotACrash) {
    TestSupport::LogCapture log;
    engine::GameObject::Create("Deaf");
    auto& ads = AdNetworks::Current();
    ads.SetSimulationMode(AdSimulationMode::Instant);
    auto& net = ads.AppLovin();
    net.SetEventReceiver("Nobody");
    net.LoadRewardedAd();
    Steps(3);
    EXPECT_TRUE(log.Has("SendMessage onAppLovinEventReceived: no active object named \"Nobody\""));
    // The load message was lost on "Nobody", yet the advert itself is ready, so showing it
    // produces messages for "Deaf", an object that exists but has no component registering the
    // method.
    net.SetEventReceiver("Deaf");
    net.ShowRewardedAd();
    Steps(3);
    EXPECT_TRUE(log.Has("SendMessage onAppLovinEventReceived has no receiver on \"Deaf\""));
    for (auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Warning) << line.text;
}

TEST_F(AdNetworksTest, FirstNetworkEventsComeFromTheWorkerAndReachUpdateOnAFixedFrameBehindTheFence) {
    auto& ads = AdNetworks::Current();
    ads.SetSimulationMode(AdSimulationMode::Instant);
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<RewardProbe>();
    probe->step = &step;
    Steps(3);  // asked in step 1's Start; decided at the end of step 2; seen in step 3's Update
    EXPECT_EQ(probe->seen, Events{"loaded"});
    EXPECT_EQ(probe->seenAtStep, std::vector<int>{3});

    probe->ad->Show();
    Steps(3);
    ASSERT_TRUE(ads.Showing());
    EXPECT_TRUE(ads.Showing()->rewardEarned);
    ads.CloseShowing();
    Steps(1);
    EXPECT_EQ(probe->seen, (Events{"loaded", "opening", "reward", "closed"}));
    EXPECT_TRUE(probe->offMain.load());
}

TEST_F(AdNetworksTest, WithoutTheFenceEventsLandWheneverTheWorkerGetsToThem) {
    auto& ads = AdNetworks::Current();
    ads.SetFrameFence(false);
    ads.SetSimulationMode(AdSimulationMode::Instant);
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<RewardProbe>();
    // Without the fence no step number can be predicted, so this steps until the journal holds
    // `count` entries in total, sleeping to give the worker real time. After 2000 tries it gives
    // up quietly, and the final comparison fails instead of the test hanging.
    auto stepUntil = [&](size_t count) {
        for (int i = 0; i < 2000 && probe->seen.size() < count; ++i) {
            Steps(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    stepUntil(1);
    probe->ad->Show();
    stepUntil(3);
    ads.CloseShowing();
    stepUntil(4);
    EXPECT_EQ(probe->seen, (Events{"loaded", "opening", "reward", "closed"}));
    EXPECT_TRUE(probe->offMain.load());
}

TEST_F(AdNetworksTest, ACallPostedFromAWorkerRunsOnTheMainLoopAtTheStartOfTheNextFrame) {
    auto mainLoop = engine::ads::MainLoopHandOff::ForCurrentRuntime();
    std::thread::id ranOn;
    long long ranInFrame = -1;
    std::thread worker([&] {
        EXPECT_TRUE(mainLoop.Post([&] {
            ranOn = std::this_thread::get_id();
            ranInFrame = rt.FrameCount();
        }));
    });
    worker.join();
    // Joining first makes this read free of a race; the -1 shows that Post only queued the call.
    EXPECT_EQ(ranInFrame, -1);
    Steps(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ranInFrame, 0);
    // A default-made hand-off belongs to no runtime, so Post refuses the call by returning false.
    EXPECT_FALSE(engine::ads::MainLoopHandOff().Post([] {}));
}

TEST(AdNetworksLifetime, ARuntimeDestroyedWhileAHandlerRunsOnTheWorkerIsSafe) {
    // Held by pointer rather than by the fixture, because the test destroys the runtime halfway
    // through.
    auto rt = std::make_unique<engine::Runtime>();
    rt->Scenes().CreateScene("Test");
    auto& ads = AdNetworks::Current();
    ads.SetSimulationMode(AdSimulationMode::Manual);
    auto mainLoop = engine::ads::MainLoopHandOff::ForCurrentRuntime();
    auto ad = ads.AdMob().CreateInterstitial("unit");
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<Owner>();
    std::atomic<bool> running{false}, finished{false}, postedRan{false};
    owner->Own(ad->OnAdLoaded([&] {
        running = true;
        // Keeps the handler busy long enough for the reset below to begin while it is still
        // running.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        mainLoop.Post([&] { postedRan = true; });  // too late: never runs
        finished = true;
    }));
    ad->LoadAd(engine::ads::AdRequest::Default());
    ads.SimulatedFirst()->ResolveLoads(true);
    while (!running) std::this_thread::yield();
    rt.reset();  // the owner's subscription and the network wait for the handler
    // True only because the reset waited for the handler, which also keeps the locals it captured
    // by reference valid.
    EXPECT_TRUE(finished.load());
    EXPECT_FALSE(postedRan.load());
    EXPECT_FALSE(mainLoop.Post([] {}));
    ad->LoadAd(engine::ads::AdRequest::Default());  // the advert outlives its network: a no-op
    EXPECT_FALSE(ad->IsLoaded());
}
