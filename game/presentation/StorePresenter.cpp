/*
 * Connects the store screen to its back button and to the save data's money event. Awake must have
 * found a StoreView on the same object before the rest works: Show opens the screen and has the
 * view rebuild its rows and figures, while a money change in between rewrites just the coin text.
 */
#include "game/presentation/StorePresenter.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/ClosingFade.h"
#include "game/presentation/StoreView.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Presentation {

void StorePresenter::Inject(engine::Container& container) { _saveDataManager = SaveDataManager::Instance(); }

void StorePresenter::Awake() {
    storeView = GetComponent<StoreView>();
    if (!storeView) throw std::runtime_error("storeView の取得に失敗");
    if (engine::Button* back = storeView->BackButton()) Own(back->OnClick().Subscribe([this](auto&) { Hide(); }));
    if (SaveDataManager* save = _saveDataManager.Get())
        Own(save->MoneyUpdated.Add([this] {
            // Tested again at the time of the event, so a money change with no view or coin text
            // to write to is dropped.
            if (storeView && storeView->CoinNum() && _saveDataManager)
                storeView->CoinNum()->SetText(std::to_string(_saveDataManager->GetMoney()));
        }));
}

void StorePresenter::Show() {
    ShowScreen(GetGameObject());
    Initialize();
}

void StorePresenter::Hide() { CloseScreen(GetGameObject()); }

void StorePresenter::Initialize() {
    if (!storeView) return;
    storeView->Initialize();
    if (storeView->CoinNum() && _saveDataManager)
        storeView->CoinNum()->SetText(std::to_string(_saveDataManager->GetMoney()));
}

}  // namespace Aquarium::Presentation
