#pragma once
// Makes sure the save data exist, then loads the game scene while the progress bar fills.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::App {

class LoadingSceneView;

class LoadingScenePresenter : public engine::Component {
public:
    static inline const std::string GameScenePath = "Aquarium/Scenes/Game";

    /// Its view, set in the scene.
    engine::Ref<LoadingSceneView> view;

protected:
    void Inject(engine::Container& container) override;
    /// Initialises the save store when created, so the data exist before anything reads them.
    void Awake() override;
    void Start() override;

public:
    /// Shows the loading screen and starts loading the game scene.
    void LoadNextScene();

private:
    engine::Task LoadRoutine();

    SaveDataManager* _saveDataManager = nullptr;
    std::shared_ptr<engine::AsyncOperation> async;
};

}  // namespace Aquarium::App
