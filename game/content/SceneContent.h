#pragma once
// Registers the game's scenes and templates with the engine. Scenes are code that builds and
// wires object graphs; the first scene the program opens is the loading scene.
#include <string>

namespace engine {
class SceneManager;
}

namespace Aquarium::Content {

inline const std::string LoadingScenePath = "Aquarium/Scenes/Loading";
inline const std::string GameScenePath = "Aquarium/Scenes/Game";

/// How many backgrounds the game scene has (Background products may name 1..this).
inline constexpr int GameSceneBackgroundCount = 4;

/// Registers every scene builder.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace Aquarium::Content
