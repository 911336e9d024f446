/*
 * Creates a banner at the bottom of the screen, subscribes log handlers to its events and asks the
 * network to load it. Start makes the request; OnDestroy drops the subscriptions and leaves the
 * banner itself alone.
 */
#include "game/framework/AdMobBanner.h"

#include "engine/ads/AdNetworks.h"
#include "engine/core/Log.h"

namespace Aquarium::Framework {

std::string AdMobBanner::GetAdUnitId() const {
    return testMode ? std::string(engine::ads::TestAdUnitId::Banner) : AndroidAdUnitId;
}

void AdMobBanner::Start() { RequestBanner(); }

void AdMobBanner::RequestBanner() {
    bannerView = engine::ads::AdNetworks::Current().AdMob().CreateBanner(GetAdUnitId(), engine::ads::AdSize::Banner(),
                                                                         engine::ads::AdPosition::Bottom);
    // Each request starts with an empty list, so calling RequestBanner again does not pile up
    // subscriptions to the banner it replaces.
    _events.clear();
    _events.push_back(bannerView->OnAdLoaded([this] { HandleOnAdLoaded(); }));
    _events.push_back(
        bannerView->OnAdFailedToLoad([this](const engine::ads::AdError& e) { HandleOnAdFailedToLoad(e); }));
    _events.push_back(bannerView->OnAdOpening([this] { HandleOnAdOpened(); }));
    _events.push_back(bannerView->OnAdClosed([this] { HandleOnAdClosed(); }));
    // Loading comes last: the handlers are in place before the load can raise an event.
    bannerView->LoadAd(engine::ads::AdRequest::Default());
}

// Disposing waits for a handler running on the network's thread, so none outlives the component.
void AdMobBanner::OnDestroy() { _events.clear(); }

void AdMobBanner::HandleOnAdLoaded() { engine::Log::Info("HandleAdLoaded event received"); }
void AdMobBanner::HandleOnAdFailedToLoad(const engine::ads::AdError& error) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + error.message);
}
void AdMobBanner::HandleOnAdOpened() { engine::Log::Info("HandleAdOpened event received"); }
void AdMobBanner::HandleOnAdClosed() { engine::Log::Info("HandleAdClosed event received"); }

}  // namespace Aquarium::Framework
