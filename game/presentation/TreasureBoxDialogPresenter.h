#pragma once
// The treasure box dialog: watch a rewarded video for the box's content, or discard the box.
// Either way the box goes. The dialog hears the rewarded-video notifications only for the video it
// showed itself: it subscribes when it shows one and lets go once that video's close is handled,
// so each watched video pays the box once and a video of another flow pays nothing here.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"

namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Domain {
class TreasureBoxSpawner;
}
namespace Aquarium::Framework {
class AdMobRewardVideo;
class Localize;
}  // namespace Aquarium::Framework

namespace Aquarium::Presentation {

class TreasureBoxDialogView;

class TreasureBoxDialogPresenter : public engine::Component {
public:
    enum class State : std::int32_t {
        None = 0,
        LoadingRewardVideo = 1,
        LoadedRewardVideo = 2,
        ShowRewardMovie = 3,
        Finish = 4
    };

    // Set in the scene.
    engine::Ref<Domain::TreasureBoxSpawner> _treasureBoxSpawner;
    engine::Ref<Framework::AdMobRewardVideo> _adMobReward;

    const std::string LoadingText = "Loading";
    std::string WatchMovieButtonText;

protected:
    void Inject(engine::Container& container) override;
    /// Throws std::runtime_error when its object has no TreasureBoxDialogView.
    void Awake() override;
    void Update() override;

public:
    void Initialize(std::int32_t earnedCoin);
    [[nodiscard]] State PresenterState() const { return state; }
    /// Whether the dialog follows a video it showed (for tests).
    [[nodiscard]] bool FollowsVideo() const { return _onReward.IsActive(); }

private:
    void OnWatchMovie();
    void OnDiscard();
    void OnRewarded();
    void OnVideoClosed();
    void ResumeGame();

    engine::Ref<TreasureBoxDialogView> _view;
    engine::Ref<Framework::Localize> _localize;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Subscription _onReward;
    engine::Subscription _onClose;
    State state = State::None;
    std::int32_t earnedCoin = 0;
};

}  // namespace Aquarium::Presentation
