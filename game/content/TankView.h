#pragma once
// How the tank is seen and lit: the camera rig, the sky material and the lights.
//
// The camera looks along +Z at the tank (centred on the origin), tilted a little up, from in front
// of it and a little to the left, so that the treasure box spot high up at the back left is in the
// picture too. Where it stands, its tilt and its field of view follow the window's shape
// (TankFraming) so the tank fills a tall phone screen and a wide window alike. It sits on an orbit
// rig: CameraOrbit keeps the camera 10 of its pivot's units behind the pivot, and the pivot is
// scaled so that those 10 units are the chosen distance; the far clip lies beyond the farthest
// zoom (100 pivot units), so the tank stays in view however far the player zooms out. The orbit input is off at start
// (a desktop mouse would swing the view at every move); Left Shift turns it on.
//
// The spot lights hang above the tank and throw pools of the cycling colour onto the sand; the
// point lights (stepped by a button) glow low in the front corners; a dim directional light from
// the surface keeps the water from going black while the cycle passes through blue.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Light;
class Material;
class Scene;
}  // namespace engine

namespace Aquarium::Domain {
class CameraOrbit;
}

namespace Aquarium::Content {

struct TankView {
    engine::Camera* camera = nullptr;
    Domain::CameraOrbit* orbit = nullptr;
    /// The sky material; each background's mood tints it.
    std::shared_ptr<engine::Material> sky;
    std::vector<engine::Light*> spotLights;
    std::vector<engine::Light*> pointLights;
};

/// CameraOrbit's resting distance, in the pivot's units.
inline constexpr float CameraOrbitDistance = 10.0f;
/// The largest pivot scale the framing uses (the camera 34 units in front of the tank).
inline constexpr float CameraMaxPivotScale = 3.4f;
/// Beyond the farthest zoom (100 pivot units) plus the depth of the scenery behind the tank.
inline constexpr float CameraFarClip = 100.0f * CameraMaxPivotScale + 120.0f;

/// Builds the camera rig, the sky and the lights into `scene`.
TankView BuildTankView(engine::Scene& scene);

}  // namespace Aquarium::Content
