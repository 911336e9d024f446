/*
 * Runs the treasure box dialog as a small state machine. Initialize sets the amount and goes to
 * LoadingRewardVideo or LoadedRewardVideo; Update turns the first into the second once the video
 * reports it is loaded. A press on the watch button then shows the video and waits for its reward
 * and close notifications, while the discard button ends the dialog at once. These endings go
 * through ResumeGame, which removes the box, hides the dialog and sets Finish.
 */
#include "game/presentation/TreasureBoxDialogPresenter.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/domain/PlayerActions.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "game/framework/AdMobRewardVideo.h"
#include "game/framework/Localize.h"
#include "game/presentation/TreasureBoxDialogView.h"
#include "game/save/SaveDataManager.h"
#include "game/util/GameConstants.h"

namespace Aquarium::Presentation {

void TreasureBoxDialogPresenter::Inject(engine::Container& container) {
    _localize = container.TryResolve<Framework::Localize>();
    _saveDataManager = SaveDataManager::Instance();
}

void TreasureBoxDialogPresenter::Awake() {
    // Fetched before Initialize below, which may already put it on the button.
    if (_localize) WatchMovieButtonText = _localize->GetText("WatchMovieButton");
    _view = GetGameObject().GetComponent<TreasureBoxDialogView>();
    if (!_view) throw std::runtime_error("treasureBoxDialogView の取得に失敗");
    if (engine::Button* watch = _view->WatchMovieButton())
        Own(watch->OnClick().Subscribe([this](auto&) { OnWatchMovie(); }));
    if (engine::Button* discard = _view->DiscardButton())
        Own(discard->OnClick().Subscribe([this](auto&) { OnDiscard(); }));
    state = State::None;
    Initialize(GameConstants::TreasureBoxMoney);
}

void TreasureBoxDialogPresenter::Update() {
    // The state change below ends the polling. With no _adMobReward the dialog stays in
    // LoadingRewardVideo, where just the discard button has an effect.
    if (state != State::LoadingRewardVideo || !_adMobReward || !_adMobReward->IsLoaded()) return;
    if (engine::Text* label = _view->WatchMovieButtonText()) label->SetText(WatchMovieButtonText);
    state = State::LoadedRewardVideo;
}

void TreasureBoxDialogPresenter::Initialize(std::int32_t amount) {
    const bool loaded = _adMobReward && _adMobReward->IsLoaded();
    if (engine::Text* label = _view ? _view->WatchMovieButtonText() : nullptr)
        label->SetText(loaded ? WatchMovieButtonText : LoadingText);
    state = loaded ? State::LoadedRewardVideo : State::LoadingRewardVideo;
    earnedCoin = amount;
}

void TreasureBoxDialogPresenter::OnWatchMovie() {
    // A press while the video is still loading does nothing, so it does not cost the box.
    if (state == State::LoadingRewardVideo) return;
    Framework::AdMobRewardVideo* video = _adMobReward.Get();
    // Subscribed before the show: the notifications come on a later frame, never during Show().
    if (video) {
        _onReward = video->OnAdRewarded([this] { OnRewarded(); });
        _onClose = video->OnAdClose([this] { OnVideoClosed(); });
    }
    if (!video || !video->Show()) {
        // Nothing was shown, so the subscriptions made a moment ago are let go here and not in
        // OnVideoClosed.
        _onReward.Dispose();
        _onClose.Dispose();
        ResumeGame();  // the box is lost
        return;
    }
    state = State::ShowRewardMovie;
}

void TreasureBoxDialogPresenter::OnDiscard() { ResumeGame(); }

// The subscriptions stay active here, so the close of the same video is still heard; OnVideoClosed
// releases them.
void TreasureBoxDialogPresenter::OnRewarded() {
    if (SaveDataManager* save = _saveDataManager.Get()) Domain::PayTreasureBox(*save, earnedCoin);
    ResumeGame();
}

void TreasureBoxDialogPresenter::OnVideoClosed() {
    ResumeGame();
    _onReward.Dispose();
    _onClose.Dispose();
}

void TreasureBoxDialogPresenter::ResumeGame() {
    // One video can bring both a reward and a close, so this may run twice for the same box.
    if (Domain::TreasureBoxSpawner* spawner = _treasureBoxSpawner.Get()) spawner->Despawn();
    GetGameObject().SetActive(false);
    state = State::Finish;
}

}  // namespace Aquarium::Presentation
