#pragma once
// The first advert network, simulated: adverts load, show and close on frame time, and every event
// is raised on a worker of the simulation's own (AdWorker: a thread of its own, or the main loop in
// a build without threads), as a real SDK may raise them, so the game's hand-over from there to
// the main loop is exercised for real.
//
// Frame time: Advance(dt) runs once a frame on the main loop, after the game's work (AdNetworks
// calls it at the end of the frame). A load asked for in frame N completes in the Advance of the
// first frame whose time reaches the mode's load time, never in the frame it was asked for; a video
// shown in frame N starts counting in frame N+1. What Advance decides is handed to the worker;
// WaitForDeliveries() waits until the worker has raised it (AdNetworks does so at the start of each
// frame, which keeps scripted runs repeatable; a test may leave that out to let events land at any
// moment).
//
// The simulated screen: while an interstitial or a rewarded advert is showing, Showing() says what
// to draw and CloseShowing() is its close button, there from the start. Closing a rewarded video
// before its end earns nothing; at its end the reward is earned (earned-reward event), and closing
// then finishes it (closed event, always after the earned reward).
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/ads/AdMobSdk.h"

namespace engine::ads {

class SimulatedAdMob final : public AdMobSdk {
public:
    explicit SimulatedAdMob(AdSimulationMode mode = AdSimulationMode::Test);
    /// Stops the worker: deliveries not yet started are dropped, the one under way finishes first.
    ~SimulatedAdMob() override;
    SimulatedAdMob(const SimulatedAdMob&) = delete;
    SimulatedAdMob& operator=(const SimulatedAdMob&) = delete;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::shared_ptr<AdMobAd> CreateBanner(std::string adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<AdMobAd> CreateInterstitial(std::string adUnitId) override;
    std::shared_ptr<AdMobAd> CreateRewardedAd(std::string adUnitId) override;

    /// Changes the behaviour from now on; loads under way keep their elapsed time. Any thread.
    void SetMode(AdSimulationMode mode);
    [[nodiscard]] AdSimulationMode Mode() const;

    /// Moves loads and the showing advert on by `seconds` of frame time. Main loop, once a frame.
    void Advance(double seconds);
    /// Waits until every event handed to the worker so far has been raised. Not from a handler.
    void WaitForDeliveries();
    /// The id of the thread that raises the events.
    [[nodiscard]] std::thread::id DeliveryThread() const;

    /// The interstitial or rewarded advert on screen, if any.
    [[nodiscard]] std::optional<FullScreenAd> Showing() const;
    /// The advert's close button: closes the advert on screen (nothing when none is).
    void CloseShowing();
    /// The banners loaded and on screen.
    [[nodiscard]] std::vector<BannerSlot> VisibleBanners() const;

    // Test hooks, in any mode (the manual mode waits for them): each hands its events over at once.
    /// Ends every load under way: loaded when `fill`, else failed with "No fill".
    void ResolveLoads(bool fill);
    /// Plays the showing video to its end now (the reward is earned for a rewarded advert).
    void FinishVideo();

    /// What a simulated rewarded advert grants.
    static Reward SimulatedReward() { return {10.0, "coins"}; }

private:
    struct Core;
    class Ad;
    std::shared_ptr<Core> _core;
};

}  // namespace engine::ads
