#pragma once
// The treasure box that turns up in the tank: a small glowing chest that bobs in the water and
// shimmers (a sound) when it appears and when tapped, whose copies all open the one
// treasure box dialog of their scene. It is made per scene (the dialog is a scene object), not
// registered as a shared resource.
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace Aquarium::Content {

inline const std::string TreasureBoxTemplatePath = "TreasureBox/TreasureBox";
/// Name of the transparent UI image that takes the clicks meant for the box: the box's own name,
/// so that a script's "click TreasureBox" presses the box.
inline const std::string TreasureBoxHitAreaName = "TreasureBox";
/// Diameter in world units of the region around the box that counts as a click on it.
inline constexpr float TreasureBoxHitSize = 4.5f;
/// The shimmer played when a box appears and when it is tapped.
inline const std::string TreasureSoundName = "SE_Treasure";

/// A template of the box whose copies open `treasureBoxDialog` when clicked.
std::shared_ptr<const engine::Template> MakeTreasureBoxTemplate(engine::GameObject* treasureBoxDialog);

}  // namespace Aquarium::Content
