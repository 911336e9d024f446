#pragma once
// One advert of the first network: a banner, an interstitial or a rewarded advert, as the network's
// SDK hands it out. A real SDK on Android fills this in; SimulatedAdMob does on the desktop.
//
// Threads: every operation may be called from any thread. The events are raised on the network's
// own thread, NOT on the main loop: a handler may only touch what is safe across threads (atomic
// flags, a post to the main loop) and must never wait for the main loop. After Destroy returns no
// event of this advert is raised any more.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdTypes.h"

namespace engine::ads {

class AdMobAd {
public:
    virtual ~AdMobAd() = default;
    AdMobAd(const AdMobAd&) = delete;
    AdMobAd& operator=(const AdMobAd&) = delete;

    [[nodiscard]] AdFormat Format() const { return _format; }
    [[nodiscard]] const std::string& AdUnitId() const { return _adUnitId; }

    /// Starts loading an advert for the request; loaded or failed-to-load follows.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// True when an advert is loaded and not yet shown.
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    /// Shows the loaded advert full-screen (opening follows, then closed, and for a rewarded advert
    /// earned-reward before closed if it was watched to its end). A banner shows once loaded.
    virtual void Show() = 0;
    /// Removes the advert for good; later calls do nothing.
    virtual void Destroy() = 0;

    [[nodiscard]] Subscription OnAdLoaded(std::function<void()> handler) { return _loaded.Add(std::move(handler)); }
    [[nodiscard]] Subscription OnAdFailedToLoad(std::function<void(const AdError&)> handler) {
        return _failedToLoad.Add(std::move(handler));
    }
    [[nodiscard]] Subscription OnAdOpening(std::function<void()> handler) { return _opening.Add(std::move(handler)); }
    [[nodiscard]] Subscription OnAdClosed(std::function<void()> handler) { return _closed.Add(std::move(handler)); }
    /// Rewarded adverts only: the viewer watched to the end.
    [[nodiscard]] Subscription OnUserEarnedReward(std::function<void(const Reward&)> handler) {
        return _earnedReward.Add(std::move(handler));
    }

protected:
    AdMobAd(AdFormat format, std::string adUnitId) : _format(format), _adUnitId(std::move(adUnitId)) {}

    /// Held while any event of this advert is raised; re-entrant on the raising thread.
    [[nodiscard]] std::recursive_mutex& RaiseLock() const { return *_lock; }
    void RaiseLoaded() const { _loaded.Raise(); }
    void RaiseFailedToLoad(const AdError& error) const { _failedToLoad.Raise(error); }
    void RaiseOpening() const { _opening.Raise(); }
    void RaiseClosed() const { _closed.Raise(); }
    void RaiseEarnedReward(const Reward& reward) const { _earnedReward.Raise(reward); }

private:
    AdFormat _format;
    std::string _adUnitId;
    std::shared_ptr<std::recursive_mutex> _lock = std::make_shared<std::recursive_mutex>();
    AdEvent<> _loaded{_lock};
    AdEvent<AdError> _failedToLoad{_lock};
    AdEvent<> _opening{_lock};
    AdEvent<> _closed{_lock};
    AdEvent<Reward> _earnedReward{_lock};
};

}  // namespace engine::ads
