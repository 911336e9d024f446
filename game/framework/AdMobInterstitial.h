#pragma once
// Keeps one interstitial of the first network loaded: a closed one is destroyed and the next one
// asked for at once. Show() is there for callers; no rule limits how often it shows.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdMobAd.h"
#include "engine/ads/MainLoopHandOff.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"

namespace Aquarium::Framework {

class AdMobInterstitial : public engine::Component {
public:
    // Set in the scene.
    bool testMode = false;
    std::string AndroidAdUnitId = "ondelle-android/interstitial";
    std::string iOSAdUnitId = "ondelle-ios/interstitial";

protected:
    void Start() override;
    void OnDestroy() override;

public:
    [[nodiscard]] std::string GetAdUnitId() const;
    void RequestInterstitial();
    /// Shows the loaded interstitial (the sound is suspended); false, and nothing done, when none is.
    bool Show();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const engine::ads::AdError& error);
    void HandleOnAdOpened();
    /// Runs on the network's thread: logs, then has the main loop destroy the closed advert, ask for
    /// the next one and resume the sound.
    void HandleOnAdClosed();

private:
    std::shared_ptr<engine::ads::AdMobAd> interstitial;
    std::vector<engine::Subscription> _events;
    engine::ads::MainLoopHandOff _mainLoop;
    engine::Ref<AdMobInterstitial> _self;
};

}  // namespace Aquarium::Framework
