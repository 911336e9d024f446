#pragma once
// The first advert network's SDK (banner, interstitial and rewarded adverts), as little of it as
// the game uses. A real SDK fills this in on Android; SimulatedAdMob does everywhere else.
// Every operation may be called from any thread; events arrive on the SDK's thread (see AdMobAd).
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdMobAd.h"
#include "engine/ads/AdTypes.h"

namespace engine::ads {

class AdMobSdk {
public:
    virtual ~AdMobSdk() = default;

    /// Starts the SDK; onComplete runs on the SDK's thread when it is ready.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    /// A banner for the unit, of the given size, at the given edge of the screen; shown once loaded.
    virtual std::shared_ptr<AdMobAd> CreateBanner(std::string adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<AdMobAd> CreateInterstitial(std::string adUnitId) = 0;
    virtual std::shared_ptr<AdMobAd> CreateRewardedAd(std::string adUnitId) = 0;
};

}  // namespace engine::ads
