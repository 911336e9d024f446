/*
 * Builds both simulated networks, then serves callers through the SDK interfaces, so a real SDK
 * can take a simulation's place. A non-null simulation pointer means that network is still
 * simulated, and the frame callbacks, Showing and CloseShowing test it before acting. Control
 * comes from two frame callbacks: one may wait for the first network's worker, the other advances
 * simulated time.
 */
#include "engine/ads/AdNetworks.h"

#include <climits>

#include "engine/ads/MainLoopHandOff.h"
#include "engine/ads/SimulatedAdMob.h"
#include "engine/ads/SimulatedAppLovin.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"

namespace engine::ads {

AdNetworks::AdNetworks(Runtime& runtime) {
    _simulatedAdMob = std::make_shared<SimulatedAdMob>(AdSimulationMode::Test);
    // Each message becomes an engine message call on the main loop, as the real SDK's bridge does.
    MainLoopHandOff mainLoop = MainLoopHandOff::ForCurrentRuntime();
    _simulatedAppLovin = std::make_shared<SimulatedAppLovin>(
        AdSimulationMode::Test, [mainLoop](const std::string& objectName, const std::string& message) {
            mainLoop.Post([objectName, message] { SendMessage(objectName, AppLovinSdk::EventMethod, message); });
        });
    _adMob = _simulatedAdMob;
    _appLovin = _simulatedAppLovin;
    // The extreme order values put the fence ahead of the other input callbacks and the time step
    // behind the other end-of-frame ones.
    _beginFrame = runtime.AddFrameCallback(
        FramePhase::Input, [this] { BeginFrame(); }, INT_MIN);
    _endFrame = runtime.AddFrameCallback(
        FramePhase::EndOfFrame, [this, &runtime] { EndFrame(runtime.DeltaTime()); }, INT_MAX);
}

// Members die in reverse order, so the two subscriptions go first and no frame callback can reach
// a network being destroyed.
AdNetworks::~AdNetworks() = default;

AdNetworks& AdNetworks::Current() { return Runtime::Current().Service<AdNetworks>(); }

void AdNetworks::SetSimulationMode(AdSimulationMode mode) {
    if (_simulatedAdMob) _simulatedAdMob->SetMode(mode);
    if (_simulatedAppLovin) _simulatedAppLovin->SetMode(mode);
}

void AdNetworks::InstallAdMob(std::shared_ptr<AdMobSdk> sdk) {
    if (!sdk) return;
    _adMob = std::move(sdk);
    // From here on the frame callbacks and Showing skip this network. A null SDK returns earlier
    // and leaves the simulation in place.
    _simulatedAdMob.reset();
}

void AdNetworks::InstallAppLovin(std::shared_ptr<AppLovinSdk> sdk) {
    if (!sdk) return;
    _appLovin = std::move(sdk);
    _simulatedAppLovin.reset();
}

std::optional<FullScreenAd> AdNetworks::Showing() const {
    if (_simulatedAdMob)
        if (auto shown = _simulatedAdMob->Showing()) return shown;
    if (_simulatedAppLovin) return _simulatedAppLovin->Showing();
    return std::nullopt;
}

// Asks the first network before the second, as Showing does, so the advert closed is the one
// Showing reported.
void AdNetworks::CloseShowing() {
    if (_simulatedAdMob && _simulatedAdMob->Showing()) {
        _simulatedAdMob->CloseShowing();
        return;
    }
    if (_simulatedAppLovin) _simulatedAppLovin->CloseShowing();
}

void AdNetworks::BeginFrame() {
    if (_fence && _simulatedAdMob) _simulatedAdMob->WaitForDeliveries();
}

void AdNetworks::EndFrame(double seconds) {
    if (_simulatedAdMob) _simulatedAdMob->Advance(seconds);
    if (_simulatedAppLovin) _simulatedAppLovin->Advance(seconds);
}

}  // namespace engine::ads
