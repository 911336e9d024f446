#pragma once
// The one way the game shows rewarded videos of the first network. It keeps one advert loaded,
// shows it on request and tells the game, on the main loop, when the viewer earned the reward
// (OnAdRewarded) and when the advert closed (OnAdClose).
//
// Threads: the network raises its events on its own thread. The reward and close handlers there
// only log, ask for the next advert and set the two flags; Update, on the main loop, turns the flags
// into the notifications, reward first. Show() clears both flags, so a flag left over from an
// earlier advert is never raised for the new one.
//
// Callers: subscribe to OnAdRewarded (and usually OnAdClose), then call Show(). False from Show()
// means no advert was ready and nothing will be raised for the attempt.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdMobAd.h"
#include "engine/ads/MainLoopHandOff.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "game/util/SingletonComponent.h"

namespace Aquarium::Framework {

class AdMobRewardVideo : public SingletonComponent<AdMobRewardVideo> {
public:
    static constexpr const char* FullTypeName = "Aquarium.Framework.AdMobRewardVideo";
    /// Seconds between reachability checks after a failed load.
    static constexpr double ReconnectSeconds = 30.0;

    // Set in the scene.
    bool testMode = false;
    std::string iOSAdUnitId = "ondelle-ios/rewarded";
    std::string AndroidAdUnitId = "ondelle-android/rewarded";

    AdMobRewardVideo();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

public:
    [[nodiscard]] engine::Subscription OnAdRewarded(std::function<void()> handler);
    [[nodiscard]] engine::Subscription OnAdClose(std::function<void()> handler);

    /// Shows the loaded advert; false, and nothing changed, when none is ready.
    bool Show();
    [[nodiscard]] bool IsLoaded() const;
    [[nodiscard]] std::string GetAdUnitId() const;

    // The network's event handlers (on its thread).
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const engine::ads::AdError& error);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const engine::ads::Reward& reward);
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoLeftApplication();

    /// Whether a reconnect wait is running (for tests).
    [[nodiscard]] bool IsWaitingToReconnect() const { return _reconnect.IsActive(); }

private:
    void RequestRewardBasedVideo();
    void StartReconnectWait();

    // Shared by the class: written by the network's thread, cleared on the main loop.
    static std::atomic<bool> closed;
    static std::atomic<bool> rewarded;

    std::shared_ptr<engine::ads::AdMobAd> rewardBasedVideo;
    engine::Subject<> _onAdRewarded;
    engine::Subject<> _onAdClose;
    std::vector<engine::Subscription> _events;
    engine::Subscription _reconnect;
    engine::ads::MainLoopHandOff _mainLoop;
    engine::Ref<AdMobRewardVideo> _self;
};

}  // namespace Aquarium::Framework
