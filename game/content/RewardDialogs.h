#pragma once
// The reward dialogs of the game scene: the daily bonus (welcome-back) dialog with the component
// that opens it, the video bonus panel, and the treasure box dialog on the object the boxes open.
namespace engine {
class Container;
class GameObject;
class Scene;
}  // namespace engine

namespace Aquarium::Content {

void BuildRewardDialogs(engine::Scene& scene, engine::GameObject* canvas);
/// The widgets the dialogs' views take by identifier.
void BindRewardDialogs(engine::Scene& scene, engine::Container& container);

}  // namespace Aquarium::Content
