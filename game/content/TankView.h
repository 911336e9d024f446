#pragma once
// How the tank is seen and lit: the camera rig, the sky material and the lights.
//
// The camera looks along +Z at the tank (centred on the origin) from 30 units in front of it, a
// little to the left and above so that the treasure box spot high up at the back left is in the
// picture too. Its field of view follows the window's shape (TankFraming) so the tank fills a
// tall phone screen and a wide window alike. It sits on an orbit rig: CameraOrbit keeps the
// camera 10 of its pivot's units behind the pivot, and the pivot is scaled so that those 10 units
// are 30 in the world; the far clip lies beyond the farthest zoom (100 pivot units), so the tank
// stays in view however far the player zooms out. The orbit input is off at start (a desktop
// mouse would swing the view at every move); Left Shift turns it on.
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

/// The orbit pivot, and the camera's resting place (the pivot's scale times the orbit distance behind it).
inline constexpr glm::vec3 CameraPivotPosition{-1.5f, 1.0f, 0.0f};
inline constexpr float CameraPivotScale = 3.0f;
/// CameraOrbit's resting distance, in the pivot's units.
inline constexpr float CameraOrbitDistance = 10.0f;
/// Beyond the farthest zoom (100 pivot units) plus the depth of the scenery behind the tank.
inline constexpr float CameraFarClip = 100.0f * CameraPivotScale + 120.0f;

/// Where the camera rests (looking along +Z) before the player orbits or zooms.
inline glm::vec3 CameraRestingPosition() {
    return CameraPivotPosition - glm::vec3(0.0f, 0.0f, CameraOrbitDistance * CameraPivotScale);
}

/// Builds the camera rig, the sky and the lights into `scene`.
TankView BuildTankView(engine::Scene& scene);

}  // namespace Aquarium::Content
