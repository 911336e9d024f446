// The loading scene: a screen with a progress bar, and the presenter that prepares the save data
// and loads the game scene.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/app/LoadingSceneInstaller.h"
#include "game/app/LoadingScenePresenter.h"
#include "game/app/LoadingSceneView.h"
#include "game/content/SceneContent.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Content {

void BuildLoadingScene(engine::SceneBuild& build) {
    engine::Scene& scene = build.GetScene();
    scene.CreateGameObject("SceneContext")->AddComponent<App::LoadingSceneInstaller>();

    engine::GameObject* canvas = scene.CreateGameObject("LoadingCanvas");
    engine::GameObject* ui = scene.CreateGameObject("LoadingUi", &canvas->GetTransform());
    ui->SetActive(false);  // shown by the presenter when it starts loading
    auto* view = canvas->AddComponent<App::LoadingSceneView>();
    view->LoadingUi = ui;

    auto* presenter = canvas->AddComponent<App::LoadingScenePresenter>();
    presenter->view = view;

    // The scene's own binding: the presenter receives the save store's single instance.
    scene.AddBindings([](engine::Container& c) { c.BindInstance<SaveDataManager>(SaveDataManager::Instance()); });
}

}  // namespace Aquarium::Content
