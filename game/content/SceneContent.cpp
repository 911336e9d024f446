/*
 * Registers the loading and game scenes by pairing each path with the function that builds its
 * object graph.
 */
#include "game/content/SceneContent.h"

#include "engine/core/SceneManager.h"

namespace Aquarium::Content {

void BuildLoadingScene(engine::SceneBuild& build);
void BuildGameScene(engine::SceneBuild& build);

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(LoadingScenePath, BuildLoadingScene);
    scenes.Register(GameScenePath, BuildGameScene);
}

}  // namespace Aquarium::Content
