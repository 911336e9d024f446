#pragma once
// The game scene's advert objects: the debug switches, both networks' components, the banner strip
// with its label and the full-screen advert the game draws while one is showing.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Aquarium::Content {

void BuildAdverts(engine::Scene& scene, engine::GameObject* canvas);

}  // namespace Aquarium::Content
