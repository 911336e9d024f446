#pragma once
// The banner advert at the bottom of the game screen, asked for once when the component starts and
// then left to the network: it is never hidden, reloaded or destroyed. Its events only log (they
// arrive on the network's thread).
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdMobAd.h"
#include "engine/core/Component.h"
#include "engine/reactive/Subscription.h"

namespace Aquarium::Framework {

class AdMobBanner : public engine::Component {
public:
    // Set in the scene.
    bool testMode = false;
    std::string AndroidAdUnitId = "ondelle-android/banner";
    std::string iOSAdUnitId = "ondelle-ios/banner";

protected:
    void Start() override;
    void OnDestroy() override;

public:
    [[nodiscard]] std::string GetAdUnitId() const;
    void RequestBanner();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const engine::ads::AdError& error);
    void HandleOnAdOpened();
    void HandleOnAdClosed();

    [[nodiscard]] const std::shared_ptr<engine::ads::AdMobAd>& BannerView() const { return bannerView; }

private:
    std::shared_ptr<engine::ads::AdMobAd> bannerView;
    std::vector<engine::Subscription> _events;
};

}  // namespace Aquarium::Framework
