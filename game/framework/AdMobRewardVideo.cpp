/*
 * Carries the events of a rewarded advert from the network's thread to the main loop. Start
 * creates one advert, binds its handlers and loads it; the same object is loaded again after a
 * close, and after a failed load once the device is online. The close and reward handlers set
 * atomic flags that Update turns into notifications, while a failed load posts the start of a
 * reconnect timer. Start has to come first, because it sets the advert, the hand-off and the self
 * reference the other steps use.
 */
#include "game/framework/AdMobRewardVideo.h"

#include <sstream>

#include "engine/ads/AdNetworks.h"
#include "engine/core/Log.h"
#include "engine/device/Reachability.h"
#include "engine/reactive/Timers.h"

namespace Aquarium::Framework {

std::atomic<bool> AdMobRewardVideo::closed{false};
std::atomic<bool> AdMobRewardVideo::rewarded{false};

AdMobRewardVideo::AdMobRewardVideo() {
    // A new component starts clean; its subjects are fresh, so nobody is subscribed yet.
    closed = false;
    rewarded = false;
}

std::string AdMobRewardVideo::GetAdUnitId() const {
    return testMode ? std::string(engine::ads::TestAdUnitId::Rewarded) : AndroidAdUnitId;
}

void AdMobRewardVideo::Start() {
    _self = this;
    _mainLoop = engine::ads::MainLoopHandOff::ForCurrentRuntime();
    rewardBasedVideo = engine::ads::AdNetworks::Current().AdMob().CreateRewardedAd(GetAdUnitId());
    _events.push_back(rewardBasedVideo->OnAdLoaded([this] { HandleRewardBasedVideoLoaded(); }));
    _events.push_back(rewardBasedVideo->OnAdFailedToLoad(
        [this](const engine::ads::AdError& e) { HandleRewardBasedVideoFailedToLoad(e); }));
    _events.push_back(rewardBasedVideo->OnAdOpening([this] { HandleRewardBasedVideoOpened(); }));
    _events.push_back(rewardBasedVideo->OnAdClosed([this] { HandleRewardBasedVideoClosed(); }));
    _events.push_back(rewardBasedVideo->OnUserEarnedReward(
        [this](const engine::ads::Reward& r) { HandleRewardBasedVideoRewarded(r); }));
    // The first load is asked for after the handlers are bound, so its outcome is not missed.
    RequestRewardBasedVideo();
}

void AdMobRewardVideo::Update() {
    // The exchange reads and clears in one step, so an event that arrives meanwhile is kept for
    // the next frame. If both flags were set since the last frame, subscribers get one reward and
    // then one close.
    if (rewarded.exchange(false)) _onAdRewarded.OnNext({});
    if (closed.exchange(false)) _onAdClose.OnNext({});
}

// Disposing waits for a handler under way on the network's thread.
void AdMobRewardVideo::OnDestroy() {
    _events.clear();
    _reconnect.Dispose();
    SingletonComponent<AdMobRewardVideo>::OnDestroy();
}

engine::Subscription AdMobRewardVideo::OnAdRewarded(std::function<void()> handler) {
    return _onAdRewarded.Subscribe([h = std::move(handler)](const engine::Unit&) { h(); });
}

engine::Subscription AdMobRewardVideo::OnAdClose(std::function<void()> handler) {
    return _onAdClose.Subscribe([h = std::move(handler)](const engine::Unit&) { h(); });
}

bool AdMobRewardVideo::IsLoaded() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

bool AdMobRewardVideo::Show() {
    if (!IsLoaded()) return false;
    // Cleared before the advert is shown: clearing afterwards could wipe a flag the new advert had
    // just set.
    closed = false;
    rewarded = false;
    rewardBasedVideo->Show();
    return true;
}

void AdMobRewardVideo::RequestRewardBasedVideo() { rewardBasedVideo->LoadAd(engine::ads::AdRequest::Default()); }

void AdMobRewardVideo::StartReconnectWait() {
    // The first check comes 30 s after the wait starts. Offline at 30 s and 60 s but reachable at
    // 90 s means one load at 90 s, after which the timer stops; another failure starts a new wait.
    _reconnect = engine::Timers::Interval(ReconnectSeconds, [this](long long) {
        if (engine::Reachability::Current() == engine::NetworkReachability::NotReachable) return;
        RequestRewardBasedVideo();
        _reconnect.Dispose();
    });
}

void AdMobRewardVideo::HandleRewardBasedVideoLoaded() {
    engine::Log::Info("HandleRewardBasedVideoLoaded event received");
}

void AdMobRewardVideo::HandleRewardBasedVideoFailedToLoad(const engine::ads::AdError& error) {
    engine::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + error.message);
    // Timers tick on the main loop: the wait starts there.
    _mainLoop.Post([self = _self] {
        if (self) self->StartReconnectWait();
    });
}

void AdMobRewardVideo::HandleRewardBasedVideoOpened() {
    engine::Log::Info("HandleRewardBasedVideoOpened event received");
}

void AdMobRewardVideo::HandleRewardBasedVideoClosed() {
    RequestRewardBasedVideo();
    engine::Log::Info("AdMob Closed");
    engine::Log::Info("HandleRewardBasedVideoClosed event received");
    // Set after the next load is asked for, so OnAdClose subscribers run with that request already
    // made.
    closed = true;
}

void AdMobRewardVideo::HandleRewardBasedVideoRewarded(const engine::ads::Reward& reward) {
    std::ostringstream amount;
    amount << reward.amount;
    engine::Log::Info("HandleRewardBasedVideoRewarded event received for " + amount.str() + " " + reward.type);
    engine::Log::Info("AdMob Rewarded");
    rewarded = true;
}

void AdMobRewardVideo::HandleRewardBasedVideoStarted() {
    engine::Log::Info("HandleRewardBasedVideoStarted event received");
}

void AdMobRewardVideo::HandleRewardBasedVideoLeftApplication() {
    engine::Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace Aquarium::Framework
