#pragma once
// The second advert network: a rewarded advert (the daily bonus doubles with it) and interstitials
// shown at most once every 30 minutes after the first. The network reports its events as text
// messages to the component on the scene object named "AppLovinAdsManager", on the main loop.
#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Messages.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "game/util/SingletonComponent.h"

namespace Aquarium::Framework {

class AppLovinAdsManager : public SingletonComponent<AppLovinAdsManager>, public engine::MessageReceiver {
public:
    static constexpr const char* FullTypeName = "Aquarium.Framework.AppLovinAdsManager";
    /// The scene object that receives the network's messages; the component must sit on it.
    static constexpr const char* ReceiverObjectName = "AppLovinAdsManager";
    /// Minutes that must pass between interstitials (after the first one of a run).
    static constexpr double InterstitialIntervalMinutes = 30.0;

    using ShowResultHandler = std::function<void()>;

    AppLovinAdsManager();

    /// Starts the network once per process, before the first scene.
    static void Initialize();

    [[nodiscard]] bool IsReadyRewardedAd() const;
    /// Shows the rewarded advert (the sound is suspended until it hides); false when none is ready.
    bool ShowRewardedAd();
    /// Shows an interstitial under the interval rule; false when none is preloaded or it is too soon.
    bool ShowAd();
    /// Every message of the network.
    void onAppLovinEventReceived(const std::string& ev);

    /// The reward of a rewarded advert was approved.
    [[nodiscard]] engine::Subscription onHandleShowResultFinished(ShowResultHandler handler);
    /// A video stopped.
    [[nodiscard]] engine::Subscription onHandleVideoFinished(ShowResultHandler handler);

    [[nodiscard]] bool IsShowVideoFirstTime() const { return isShowVideoFirstTime; }
    [[nodiscard]] engine::DateTime LastShowInterstitialDateTime() const { return lastShowInterstitialDateTime; }

private:
    engine::Subject<> _showResultFinished;
    engine::Subject<> _videoFinished;
    bool isShowVideoFirstTime = true;
    engine::DateTime lastShowInterstitialDateTime;
};

}  // namespace Aquarium::Framework
