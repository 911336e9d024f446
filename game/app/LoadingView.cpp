/*
 * Shows the loading screen once its view and object are wired.
 */
#include "game/app/LoadingView.h"

namespace Aquarium::App {

void LoadingPresenter::LoadNextScene() {
    if (view && view->LoadingUi) view->LoadingUi->SetActive(true);
}

}  // namespace Aquarium::App
