#pragma once
// The second advert network's SDK (a rewarded advert and interstitials), as little of it as the
// game uses. It reports every event as one text message, sent to the method "onAppLovinEventReceived"
// of the components on the scene object registered with SetEventReceiver, on the main loop (an
// engine message call, engine/core/Messages.h). A real SDK fills this in on Android;
// SimulatedAppLovin does everywhere else. Main loop only.
#include <string>
#include <string_view>

namespace engine::ads {

/// The texts the event messages contain; a message may carry more around them.
namespace AppLovinEvent {
inline constexpr std::string_view RewardApprovedInfo = "REWARDAPPROVEDINFO";
inline constexpr std::string_view LoadedRewarded = "LOADEDREWARDED";
inline constexpr std::string_view LoadRewardedFailed = "LOADREWARDEDFAILED";
inline constexpr std::string_view HiddenRewarded = "HIDDENREWARDED";
inline constexpr std::string_view HiddenInter = "HIDDENINTER";
inline constexpr std::string_view VideoStopped = "VIDEOSTOPPED";
}  // namespace AppLovinEvent

class AppLovinSdk {
public:
    /// The method of the receiving components that gets every event message.
    static constexpr std::string_view EventMethod = "onAppLovinEventReceived";

    virtual ~AppLovinSdk() = default;

    virtual void Initialize() = 0;
    /// Names the scene object whose components receive the event messages.
    virtual void SetEventReceiver(std::string objectName) = 0;

    /// Starts loading a rewarded advert ("LOADEDREWARDED" or "LOADREWARDEDFAILED" follows).
    virtual void LoadRewardedAd() = 0;
    [[nodiscard]] virtual bool IsRewardedAdReady() const = 0;
    /// Shows the ready rewarded advert: "VIDEOSTOPPED" when its video stops, "REWARDAPPROVEDINFO"
    /// if it was watched to the end, "HIDDENREWARDED" when it closes. Nothing when none is ready.
    virtual void ShowRewardedAd() = 0;

    /// Starts preloading an interstitial (no message follows).
    virtual void PreloadInterstitial() = 0;
    [[nodiscard]] virtual bool HasPreloadedInterstitial() const = 0;
    /// Shows the preloaded interstitial: "HIDDENINTER" when it closes. Nothing when none is preloaded.
    virtual void ShowInterstitial() = 0;
};

}  // namespace engine::ads
