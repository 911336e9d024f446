#pragma once
// The second advert network, simulated on frame time (the same modes and timings as
// SimulatedAdMob). Its event messages go to a sender: AdNetworks gives it one that posts an engine
// message call to the main loop, so a message decided in frame N reaches its receiver at the start
// of frame N+1. Main loop only.
//
// The simulated screen: while an advert is showing, Showing() says what to draw and CloseShowing()
// is its close button. A rewarded video watched to its end stops ("VIDEOSTOPPED") and its reward is
// approved ("REWARDAPPROVEDINFO"); closing it then hides it ("HIDDENREWARDED"). Closed before its
// end it stops and hides with no reward.
#include <functional>
#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/ads/AppLovinSdk.h"

namespace engine::ads {

class SimulatedAppLovin final : public AppLovinSdk {
public:
    /// Gets each event message with the receiving object's name.
    using Sender = std::function<void(const std::string& objectName, const std::string& message)>;

    SimulatedAppLovin(AdSimulationMode mode, Sender sender);

    void Initialize() override { _initialized = true; }
    void SetEventReceiver(std::string objectName) override { _receiver = std::move(objectName); }
    void LoadRewardedAd() override;
    [[nodiscard]] bool IsRewardedAdReady() const override { return _rewarded.status == Status::Ready; }
    void ShowRewardedAd() override;
    void PreloadInterstitial() override;
    [[nodiscard]] bool HasPreloadedInterstitial() const override { return _interstitial.status == Status::Ready; }
    void ShowInterstitial() override;

    [[nodiscard]] bool Initialized() const { return _initialized; }
    [[nodiscard]] const std::string& EventReceiver() const { return _receiver; }
    void SetMode(AdSimulationMode mode) { _mode = mode; }
    [[nodiscard]] AdSimulationMode Mode() const { return _mode; }

    /// Moves loads and the showing advert on by `seconds` of frame time. Once a frame.
    void Advance(double seconds);
    [[nodiscard]] std::optional<FullScreenAd> Showing() const;
    /// The advert's close button (nothing when no advert is on screen).
    void CloseShowing();

    // Test hooks, in any mode (the manual mode waits for them).
    /// Ends every load under way: ready when `fill`, else failed.
    void ResolveLoads(bool fill);
    /// Plays the showing video to its end now.
    void FinishVideo();

private:
    enum class Status { Idle, Loading, Ready, Showing };
    struct Slot {
        Status status = Status::Idle;
        double elapsed = 0.0;
        bool justAsked = false;
    };
    struct Playing {
        AdFormat format;
        double duration = 0.0;
        double elapsed = 0.0;
        bool justShown = true;
        bool ended = false;
    };

    void StartLoad(Slot& slot);
    void Resolve(Slot& slot, AdFormat format, bool fill);
    void Show(Slot& slot, AdFormat format);
    void EndVideo();
    void Send(std::string_view message);

    AdSimulationMode _mode;
    Sender _sender;
    bool _initialized = false;
    std::string _receiver;
    Slot _rewarded;
    Slot _interstitial;
    std::optional<Playing> _playing;
};

}  // namespace engine::ads
