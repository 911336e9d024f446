#pragma once
// The water's colour of one background. Each background object carries one; when the background
// is shown (BackgroundChanger activates it) it tints the tank's sky material, sets the ambient
// light and turns on fog towards the water's colour, so the backgrounds differ in the whole
// picture, not only in their scenery. Where the fog begins and ends follows the camera's distance
// (TankFraming sets it): the jellyfish stay clear, the far backdrop melts into the water.
//
// The sky material is the one the SkyboxChanger installs; it is changed in place, so the order in
// which the two start does not matter.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace Aquarium::Content {

class BackgroundMood : public engine::Component {
public:
    /// The tank's sky material (shared with the SkyboxChanger).
    std::shared_ptr<engine::Material> sky;
    /// Sky colour straight up (towards the surface) and at the horizon and below.
    glm::vec4 zenith{0.2f, 0.5f, 0.8f, 1.0f};
    glm::vec4 horizon{0.0f, 0.1f, 0.25f, 1.0f};
    /// The sky's light-shaft panorama; none shows the plain gradient.
    std::shared_ptr<engine::Texture2D> panorama;
    /// Light reaching every lit surface from all sides.
    glm::vec3 ambient{0.15f, 0.2f, 0.3f};
    /// The colour the distance fades into; by default the horizon's.
    glm::vec3 fog{-1.0f};

    /// Puts this background's sky, ambient light and fog in place (it does so when shown).
    void Apply();

protected:
    void OnEnable() override;
};

}  // namespace Aquarium::Content
