#pragma once
// The tank itself: the water volume the jellyfish live in, centred on the world origin.
//
// Jellyfish wander to points within 4 units of the centre and are sent back into the central cube
// (-5..5 on each axis) when they stray 9 units or touch a wall. The jellyfish root is drawn at a
// scale of its own (DrawnSize: JellyfishViewScale on a phone screen), so that the jellyfish suit
// the view while they keep to the same paths; its children's positions stay world positions, and
// each one's model is drawn spread over the open water (DrawnPlacement). The six invisible "Wall"
// boxes stand outside that cube, their inner faces 8.5 units from the centre: a full-grown
// jellyfish (its collider then reaches about 2.5 units from its centre) resting at a return point
// never grazes a wall, and one that drifts off meets a wall before it is 9 units out (towards the
// corners the 9-unit call-back comes first).
//
// The thirteen start markers lie inside the return cube, marker 1 at the centre; jellyfish 2-10
// start at nine of markers 2-13 with a jitter of at most 0.8 units. The markers reach out to the
// cube's edges, towards the front: a jellyfish turns slowly before it swims, so a fresh tank keeps
// its spread for the first minute. The sand lies under the
// bottom wall's inner face; two layers of scrolling caustics lie on it, drawn in one pass.
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Aquarium::Content {

/// Distance from the centre to each wall's inner face.
inline constexpr float TankHalfSize = 8.5f;
/// How much larger than their own size grown jellyfish are drawn (and collide) on a 540x960 screen.
inline constexpr float JellyfishViewScale = 0.75f;
/// Height of the sand (every background's ground lies here).
inline constexpr float SandLevel = -10.0f;
inline constexpr int InitialPositionCount = 13;
inline const std::string WallTag = "Wall";

struct TankObjects {
    engine::GameObject* jellyfishRoot = nullptr;
    /// Parent of "InitialPosition1".."InitialPosition13", in that order.
    engine::GameObject* initialPositions = nullptr;
    /// The caustics (a renderer with a ScrollUV_Caustics): the main texture is one layer, the
    /// second texture a larger one crossing it at another speed.
    engine::GameObject* caustics = nullptr;
};

/// Builds the walls, the markers, the jellyfish root and the caustics layer into `scene`.
TankObjects BuildTank(engine::Scene& scene);

}  // namespace Aquarium::Content
