/*
 * Runs the daily bonus dialog. Initialize sets the amount, the coin text and the first state;
 * Update changes LoadingRewardVideo to LoadedRewardVideo once the rewarded advert is ready. The
 * plain button pays at once through OnCollect, while the double button just starts the advert and
 * the payment waits for its finished notification. These endings call Collect and then ResumeGame,
 * which sets Finish and hides welcomeBackObject.
 */
#include "game/presentation/WelcomeBackPresenter.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/PlayerActions.h"
#include "game/framework/AppLovinAdsManager.h"
#include "game/framework/Localize.h"
#include "game/presentation/WelcomeBackView.h"
#include "game/save/SaveDataManager.h"
#include "game/util/DoubleExtension.h"

namespace Aquarium::Presentation {

void WelcomeBackPresenter::Inject(engine::Container& container) {
    _dailyBonus = container.TryResolve<Domain::DailyBonus>();
    _localize = container.TryResolve<Framework::Localize>();
    _saveDataManager = SaveDataManager::Instance();
}

void WelcomeBackPresenter::Awake() {
    welcomeBackView = GetGameObject().GetComponent<WelcomeBackView>();
    if (!welcomeBackView) throw std::runtime_error("welcomeBackView の取得に失敗");
    if (_localize) CollectDoubleButtonText = _localize->GetText("CollectDoubleButton");
    if (engine::Button* collect = welcomeBackView->CollectButton())
        Own(collect->OnClick().Subscribe([this](auto&) { OnCollect(); }));
    if (engine::Button* twice = welcomeBackView->CollectDoubleButton())
        Own(twice->OnClick().Subscribe([this](auto&) { OnCollectDouble(); }));
    if (Framework::AppLovinAdsManager* ads = appLovinAds.Get())
        Own(ads->onHandleShowResultFinished([this] { OnAppLovinHandleShowResultFinished(); }));
    state = State::None;
}

void WelcomeBackPresenter::Update() {
    // Polls until the advert is ready; the state change below ends the polling.
    if (state != State::LoadingRewardVideo || !RewardedReady()) return;
    if (engine::Text* label = welcomeBackView->CollectDoubleButtonText()) label->SetText(CollectDoubleButtonText);
    state = State::LoadedRewardVideo;
}

// Switches the object this component sits on; ResumeGame switches off welcomeBackObject instead,
// which is a scene reference of its own.
void WelcomeBackPresenter::Enable() { GetGameObject().SetActive(true); }
void WelcomeBackPresenter::Disable() { GetGameObject().SetActive(false); }

bool WelcomeBackPresenter::RewardedReady() const { return appLovinAds && appLovinAds->IsReadyRewardedAd(); }

void WelcomeBackPresenter::Initialize(std::int32_t amount) {
    const bool ready = RewardedReady();
    // The view is tested too, since Initialize is public and could be called before Awake has
    // found it.
    if (engine::Text* label = welcomeBackView ? welcomeBackView->CollectDoubleButtonText() : nullptr)
        label->SetText(ready ? CollectDoubleButtonText : LoadingText);
    state = ready ? State::LoadedRewardVideo : State::LoadingRewardVideo;
    if (engine::Text* coin = welcomeBackView ? welcomeBackView->EarnedCoinText() : nullptr)
        coin->SetText(Framework::DoubleExtension::ToHumanReadableString(amount));
    earnedCoin = amount;
}

void WelcomeBackPresenter::OnCollect() {
    Collect(earnedCoin);
    ResumeGame();
}

void WelcomeBackPresenter::OnCollectDouble() {
    // If the advert cannot be shown, state and dialog stay as they are and the plain button still
    // collects.
    if (appLovinAds && appLovinAds->ShowRewardedAd()) state = State::ShowRewardMovie;
}

void WelcomeBackPresenter::OnAppLovinHandleShowResultFinished() {
    Collect(SaturatingDouble(earnedCoin));
    ResumeGame();
}

void WelcomeBackPresenter::OnAppLovinHandleShowResultFailed() {
    // Pays nothing but still goes through CollectDailyBonus, so the new day's counters start.
    Collect(0);
    ResumeGame();
}

std::int32_t WelcomeBackPresenter::SaturatingDouble(std::int32_t amount) {
    // Doubled in 64 bits, then clamped: 1,500,000,000 becomes 3,000,000,000 and is cut to
    // 2,147,483,647; a negative amount gives 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{amount} * 2, 0, INT32_MAX));
}

void WelcomeBackPresenter::Collect(std::int32_t amount) {
    // The payment and the start of the day for the daily counters, in one commit.
    if (SaveDataManager* save = _saveDataManager.Get()) Domain::CollectDailyBonus(*save, amount);
}

void WelcomeBackPresenter::ResumeGame() {
    state = State::Finish;
    if (engine::GameObject* root = welcomeBackObject.Get()) root->SetActive(false);
}

}  // namespace Aquarium::Presentation
