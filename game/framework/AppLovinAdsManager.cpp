/*
 * Shows rewarded videos and interstitials through the AppLovin SDK and asks for the next one as
 * each closes. The Show methods only report whether an advert was started; its outcome arrives
 * later as a text message in onAppLovinEventReceived, which notifies subscribers, resumes the
 * sound after a rewarded video and starts the next load. Both kinds stamp
 * lastShowInterstitialDateTime, so a rewarded video also delays the next interstitial.
 */
#include "game/framework/AppLovinAdsManager.h"

#include <iomanip>
#include <sstream>
#include <string_view>

#include "engine/ads/AdNetworks.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/framework/AdSound.h"
#include "game/framework/AdSwitch.h"

namespace Aquarium::Framework {

namespace {

engine::ads::AppLovinSdk& Sdk() { return engine::ads::AdNetworks::Current().AppLovin(); }

bool AdOff() { return AdSwitch::Off(); }

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

AppLovinAdsManager::AppLovinAdsManager() : lastShowInterstitialDateTime(engine::Clock::Current().Now()) {
    RegisterMessage(std::string(engine::ads::AppLovinSdk::EventMethod),
                    [this](const std::string& ev) { onAppLovinEventReceived(ev); });
}

void AppLovinAdsManager::Initialize() {
    auto& sdk = Sdk();
    sdk.Initialize();
    sdk.LoadRewardedAd();
    sdk.PreloadInterstitial();
    sdk.SetEventReceiver(ReceiverObjectName);
}

bool AppLovinAdsManager::IsReadyRewardedAd() const { return Sdk().IsRewardedAdReady(); }

bool AppLovinAdsManager::ShowRewardedAd() {
    if (AdOff()) return false;
    auto& sdk = Sdk();
    if (!sdk.IsRewardedAdReady()) {
        engine::Log::Warning("IsIncentInterstitialReady == false");
        // Asking again here gives a later call a chance to find an advert ready.
        sdk.LoadRewardedAd();
        return false;
    }
    // Suspended only after the readiness test, so a refused call leaves the sound playing. The
    // matching Resume runs when the HiddenRewarded message arrives.
    AdSound::Suspend();
    engine::Log::Info("IsIncentInterstitialReady == true");
    sdk.ShowRewardedAd();
    lastShowInterstitialDateTime = engine::Clock::Current().Now();
    return true;
}

bool AppLovinAdsManager::ShowAd() {
    if (AdOff()) return false;
    auto& sdk = Sdk();
    // Tested before the interval, so a missing interstitial starts loading even while it is too
    // early to show one.
    if (!sdk.HasPreloadedInterstitial()) {
        sdk.PreloadInterstitial();
        return false;
    }
    const double minutes = (engine::Clock::Current().Now() - lastShowInterstitialDateTime).TotalMinutes();
    // isShowVideoFirstTime lets one interstitial skip the wait, and it is cleared only after a
    // show, so refused calls do not use it up. The time is not stamped here but when HiddenInter
    // arrives, which makes the wait run from the closing.
    if (isShowVideoFirstTime || minutes >= InterstitialIntervalMinutes) {
        sdk.ShowInterstitial();
        engine::Log::Info("ShowAd success");
        isShowVideoFirstTime = false;
        return true;
    }
    std::ostringstream text;
    // The default six digits would print 29.9999999 as 30, which would contradict the refusal
    // being logged.
    text << std::setprecision(15) << minutes;
    engine::Log::Info("ShowAd not elapsed 30 minutes TimeSpan.TotalMinutes=" + text.str());
    return false;
}

void AppLovinAdsManager::onAppLovinEventReceived(const std::string& ev) {
    using namespace engine::ads::AppLovinEvent;
    engine::Log::Info("onAppLovinEventReceived ev=" + ev);
    // Messages are matched by substring and the first match wins, so one message runs at most one
    // branch; keep that in mind when adding or reordering names.
    if (Contains(ev, RewardApprovedInfo)) {
        engine::Log::Info("onAppLovinEventReceived REWARDAPPROVEDINFO");
        _showResultFinished.OnNext({});
    } else if (Contains(ev, LoadedRewarded)) {
        engine::Log::Info("onAppLovinEventReceived LOADEDREWARDED");
    } else if (Contains(ev, LoadRewardedFailed)) {
        engine::Log::Info("onAppLovinEventReceived LOADREWARDEDFAILED");
    } else if (Contains(ev, HiddenRewarded)) {
        AdSound::Resume();
        Sdk().LoadRewardedAd();
        // Replaces the time stamped at the show, so the length of the video does not count towards
        // the interval.
        lastShowInterstitialDateTime = engine::Clock::Current().Now();
        engine::Log::Info("onAppLovinEventReceived HIDDENREWARDED");
    } else if (Contains(ev, HiddenInter)) {
        Sdk().PreloadInterstitial();
        lastShowInterstitialDateTime = engine::Clock::Current().Now();
        engine::Log::Info("onAppLovinEventReceived HIDDENINTER");
    } else if (Contains(ev, VideoStopped)) {
        engine::Log::Info("onAppLovinEventReceived VIDEOSTOPPED");
        _videoFinished.OnNext({});
    }
}

engine::Subscription AppLovinAdsManager::onHandleShowResultFinished(ShowResultHandler handler) {
    // The wrapper drops the Unit argument and owns the handler, so subscribers can pass a plain
    // callable without parameters.
    return _showResultFinished.Subscribe([h = std::move(handler)](const engine::Unit&) { h(); });
}

engine::Subscription AppLovinAdsManager::onHandleVideoFinished(ShowResultHandler handler) {
    return _videoFinished.Subscribe([h = std::move(handler)](const engine::Unit&) { h(); });
}

}  // namespace Aquarium::Framework
