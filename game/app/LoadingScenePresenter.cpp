/*
 * Initialises the save data in Awake, then from Start shows the loading UI and runs a coroutine
 * that loads the game scene and reports its progress.
 */
#include "game/app/LoadingScenePresenter.h"

#include "engine/async/CoroutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/di/Container.h"
#include "game/app/LoadingSceneView.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::App {

void LoadingScenePresenter::Inject(engine::Container&) { _saveDataManager = SaveDataManager::Instance(); }

void LoadingScenePresenter::Awake() {
    if (_saveDataManager) _saveDataManager->Initialize();  // none once the app is quitting
}

void LoadingScenePresenter::Start() { LoadNextScene(); }

void LoadingScenePresenter::LoadNextScene() {
    if (view && view->LoadingUi) view->LoadingUi->SetActive(true);
    engine::StartCoroutine(*this, LoadRoutine());
}

engine::Task LoadingScenePresenter::LoadRoutine() {
    async = engine::Runtime::Current().Scenes().LoadSceneAsync(GameScenePath, engine::LoadSceneMode::Single);
    // Hands control back once per frame so the bar can move; a load that is already done skips the
    // loop.
    while (!async->IsDone()) {
        if (view) view->SetProgress(async->Progress());
        co_await engine::NextFrame{};
    }
}

}  // namespace Aquarium::App
