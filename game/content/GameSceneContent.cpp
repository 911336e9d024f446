// The game scene: the aquarium. Built over several frames so the loading bar moves.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/content/SceneContent.h"
#include "game/util/NotPlayingGameTime.h"

namespace Aquarium::Content {

void BuildGameScene(engine::SceneBuild& build) {
    build.Then([](engine::Scene& scene) {
        scene.CreateGameObject("NotPlayingGameTime")->AddComponent<Framework::NotPlayingGameTime>();
    });
}

}  // namespace Aquarium::Content
