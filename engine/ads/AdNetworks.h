#pragma once
// The runtime's two advert networks. Until a real SDK is installed (an Android build) both are
// simulated, in the Test mode unless told otherwise (the program's --ads MODE). The simulations
// are driven by the frame loop: each frame starts by waiting for the first network's worker to
// finish raising what the previous frame decided (the frame fence, so scripted runs repeat), and
// ends by moving both simulations on by the frame's time.
//
// Main loop only, except where the network interfaces say otherwise.
#include <memory>
#include <optional>

#include "engine/ads/AdMobSdk.h"
#include "engine/ads/AppLovinSdk.h"
#include "engine/reactive/Subscription.h"

namespace engine {
class Runtime;
}

namespace engine::ads {

class SimulatedAdMob;
class SimulatedAppLovin;

class AdNetworks {
public:
    explicit AdNetworks(Runtime& runtime);
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    /// The live runtime's networks (made on first use).
    static AdNetworks& Current();

    [[nodiscard]] AdMobSdk& AdMob() { return *_adMob; }
    [[nodiscard]] AppLovinSdk& AppLovin() { return *_appLovin; }

    /// The simulations, or nullptr once a real SDK replaced one.
    [[nodiscard]] SimulatedAdMob* SimulatedFirst() { return _simulatedAdMob.get(); }
    [[nodiscard]] SimulatedAppLovin* SimulatedSecond() { return _simulatedAppLovin.get(); }
    /// Sets the behaviour of both simulations.
    void SetSimulationMode(AdSimulationMode mode);
    /// Whether each frame waits for the first network's events of the frame before (default on).
    /// Off, they land whenever the worker gets to them, as with a real SDK.
    void SetFrameFence(bool on) { _fence = on; }

    /// Replaces a simulation with a real SDK (before anything used the network).
    void InstallAdMob(std::shared_ptr<AdMobSdk> sdk);
    void InstallAppLovin(std::shared_ptr<AppLovinSdk> sdk);

    /// The simulated full-screen advert on screen, of either network.
    [[nodiscard]] std::optional<FullScreenAd> Showing() const;
    /// Its close button ("AdCloseButton").
    void CloseShowing();

private:
    void BeginFrame();
    void EndFrame(double seconds);

    std::shared_ptr<SimulatedAdMob> _simulatedAdMob;
    std::shared_ptr<SimulatedAppLovin> _simulatedAppLovin;
    std::shared_ptr<AdMobSdk> _adMob;
    std::shared_ptr<AppLovinSdk> _appLovin;
    bool _fence = true;
    Subscription _beginFrame;
    Subscription _endFrame;
};

}  // namespace engine::ads
