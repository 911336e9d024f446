#pragma once
// The daily bonus dialog: collect the day's amount, or watch a rewarded advert of the second
// network to collect twice as much. Closing it either way starts the new day's counters.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Domain {
class DailyBonus;
}
namespace Aquarium::Framework {
class AppLovinAdsManager;
class Localize;
}  // namespace Aquarium::Framework

namespace Aquarium::Presentation {

class WelcomeBackView;

class WelcomeBackPresenter : public engine::Component {
public:
    enum class State : std::int32_t {
        None = 0,
        LoadingRewardVideo = 1,
        LoadedRewardVideo = 2,
        ShowRewardMovie = 3,
        Finish = 4
    };

    // Set in the scene.
    engine::Ref<engine::GameObject> welcomeBackObject;
    engine::Ref<Framework::AppLovinAdsManager> appLovinAds;

    std::string CollectDoubleButtonText;
    const std::string LoadingText = "Loading";

protected:
    void Inject(engine::Container& container) override;
    /// Throws std::runtime_error when its object has no WelcomeBackView.
    void Awake() override;
    void Update() override;

public:
    void Enable();
    void Disable();
    void Initialize(std::int32_t earnedCoin);
    /// The second network approved the reward: twice the amount, then the dialog closes.
    void OnAppLovinHandleShowResultFinished();
    /// Closes the dialog with no reward.
    void OnAppLovinHandleShowResultFailed();

    [[nodiscard]] State PresenterState() const { return state; }

private:
    void OnCollect();
    void OnCollectDouble();
    void Collect(std::int32_t amount);
    static std::int32_t SaturatingDouble(std::int32_t amount);
    void ResumeGame();
    [[nodiscard]] bool RewardedReady() const;

    engine::Ref<WelcomeBackView> welcomeBackView;
    engine::Ref<Domain::DailyBonus> _dailyBonus;
    engine::Ref<Framework::Localize> _localize;
    engine::Ref<SaveDataManager> _saveDataManager;
    State state = State::None;
    std::int32_t earnedCoin = 0;
};

}  // namespace Aquarium::Presentation
