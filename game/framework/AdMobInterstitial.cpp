/*
 * Loads an interstitial, shows it on demand with the game's sound suspended, and replaces it after
 * it closes. The close handler posts the replacement to the main loop, where RequestInterstitial
 * subscribes to a new advert and loads it. Start must run first, since it sets the hand-off and
 * the self reference that the close handler uses.
 */
#include "game/framework/AdMobInterstitial.h"

#include "engine/ads/AdNetworks.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/framework/AdSound.h"

namespace Aquarium::Framework {

std::string AdMobInterstitial::GetAdUnitId() const {
    return testMode ? std::string(engine::ads::TestAdUnitId::Interstitial) : AndroidAdUnitId;
}

void AdMobInterstitial::Start() {
    _self = this;
    _mainLoop = engine::ads::MainLoopHandOff::ForCurrentRuntime();
    RequestInterstitial();
}

void AdMobInterstitial::RequestInterstitial() {
    // Drops the subscriptions to the previous advert before its pointer is replaced, so its events
    // no longer reach this component.
    _events.clear();
    interstitial = engine::ads::AdNetworks::Current().AdMob().CreateInterstitial(GetAdUnitId());
    _events.push_back(interstitial->OnAdLoaded([this] { HandleOnAdLoaded(); }));
    _events.push_back(
        interstitial->OnAdFailedToLoad([this](const engine::ads::AdError& e) { HandleOnAdFailedToLoad(e); }));
    _events.push_back(interstitial->OnAdOpening([this] { HandleOnAdOpened(); }));
    _events.push_back(interstitial->OnAdClosed([this] { HandleOnAdClosed(); }));
    interstitial->LoadAd(engine::ads::AdRequest::Default());
}

bool AdMobInterstitial::Show() {
    if (!interstitial || !interstitial->IsLoaded()) return false;
    // Suspended only after the loaded check, so a refused Show leaves the sound playing.
    AdSound::Suspend();
    interstitial->Show();
    return true;
}

void AdMobInterstitial::OnDestroy() { _events.clear(); }

void AdMobInterstitial::HandleOnAdLoaded() { engine::Log::Info("HandleAdLoaded event received"); }
void AdMobInterstitial::HandleOnAdFailedToLoad(const engine::ads::AdError& error) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + error.message);
}
void AdMobInterstitial::HandleOnAdOpened() { engine::Log::Info("HandleAdOpened event received"); }
void AdMobInterstitial::HandleOnAdClosed() {
    engine::Log::Info("HandleAdClosed event received");
    // The advert object, the scene and the sound belong to the main loop: the swap happens there.
    _mainLoop.Post([self = _self] {
        // The component may be destroyed between the post and this run, so the reference is tested
        // before use.
        if (!self) return;
        if (self->interstitial) self->interstitial->Destroy();
        self->RequestInterstitial();
        AdSound::Resume();
    });
}

}  // namespace Aquarium::Framework
