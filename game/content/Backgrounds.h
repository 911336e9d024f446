#pragma once
// The purchasable backgrounds, in background-number order (the catalogue's Background payloads
// "1".."4"): 1 Blue Lagoon (the default), 2 Twilight Depths, 3 Sunlit Shallows, 4 Starry Abyss.
// Each is one scene object holding its ground, a distant skyline, its scenery and a BackgroundMood
// that sets the water's colour; all are built inactive and BackgroundChanger shows one. There
// are GameSceneBackgroundCount of them (SceneContent.h), the number the catalogue is checked against.
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Scene;
}  // namespace engine

namespace Aquarium::Content {

/// Builds the backgrounds into `scene`, inactive; their moods tint `sky`.
std::vector<engine::GameObject*> BuildBackgrounds(engine::Scene& scene, const std::shared_ptr<engine::Material>& sky);

}  // namespace Aquarium::Content
