/*
 * Start does the first load from the save data and hands the number to the tank, and later
 * openings load again through OnEnable. A button press goes through Refresh, which replaces the
 * fields with the stored values, then steps the number and passes it to UpdateView, which sends it
 * to the controller, the text and the save data in turn.
 */
#include "game/presentation/JellyfishDisplayNumberPresenter.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/domain/JellyfishDisplayController.h"
#include "game/presentation/JellyfishDisplayNumberView.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Presentation {

void JellyfishDisplayNumberPresenter::Awake() { _saveDataManager = SaveDataManager::Instance(); }

void JellyfishDisplayNumberPresenter::Start() {
    if (!_saveDataManager) return;
    Refresh();
    Show();
    if (_jellyfishDisplayController)
        _jellyfishDisplayController->UpdateDisplayNumOfJellyfish(_currentJellyfishDisplayNum);
    if (JellyfishDisplayNumberView* view = _view.Get()) {
        if (view->LeftButton()) Own(view->LeftButton()->OnClick().Subscribe([this](auto&) { OnLeftButton(); }));
        if (view->RightButton()) Own(view->RightButton()->OnClick().Subscribe([this](auto&) { OnRightButton(); }));
    }
}

// Without a controller the maximum equals the minimum, so both buttons stay at 1.
std::int32_t JellyfishDisplayNumberPresenter::MaxNumber() const {
    return _jellyfishDisplayController ? _jellyfishDisplayController->GetJellyfishDisplayMaxNum() : jellyfishDisplayMin;
}

void JellyfishDisplayNumberPresenter::OnEnable() {
    // The store may have changed the species (or its count) since the last opening.
    if (!_saveDataManager || !_started) return;
    Refresh();
    Show();
}

void JellyfishDisplayNumberPresenter::Refresh() {
    _started = true;
    _productId = _saveDataManager->LoadCurrentCreatureProductId();
    _currentJellyfishDisplayNum = _saveDataManager->LoadCurrentJellyfishDisplyNum(_productId);
}

void JellyfishDisplayNumberPresenter::OnLeftButton() {
    // Steps from the saved number, not the one last shown; without save data it steps from the
    // number in memory.
    if (_saveDataManager) Refresh();
    --_currentJellyfishDisplayNum;
    // With a maximum of 10, a press at 1 gives 0, which is below the minimum and becomes 10.
    if (_currentJellyfishDisplayNum < jellyfishDisplayMin) _currentJellyfishDisplayNum = MaxNumber();
    UpdateView();
}

void JellyfishDisplayNumberPresenter::OnRightButton() {
    if (_saveDataManager) Refresh();
    ++_currentJellyfishDisplayNum;
    if (_currentJellyfishDisplayNum > MaxNumber()) _currentJellyfishDisplayNum = 1;
    UpdateView();
}

void JellyfishDisplayNumberPresenter::Show() {
    if (_view && _view->DisplayNumberText())
        _view->DisplayNumberText()->SetText(std::to_string(_currentJellyfishDisplayNum));
}

void JellyfishDisplayNumberPresenter::UpdateView() {
    if (_jellyfishDisplayController)
        _jellyfishDisplayController->UpdateDisplayNumOfJellyfish(_currentJellyfishDisplayNum);
    Show();
    // _productId was read in the same press, so the number is stored under the species it was
    // stepped for.
    if (_saveDataManager) _saveDataManager->SaveCurrentJellyfishDisplayNum(_productId, _currentJellyfishDisplayNum);
}

}  // namespace Aquarium::Presentation
