#pragma once
// Keeps the whole tank in the picture at any window shape, as large as it can be. For each window
// shape the camera's place (its distance in front of the tank, its height, a step to the side) and
// a slight upward tilt are chosen with the narrowest field of view that holds the ball the
// jellyfish swim in (5 units round the centre, with a bell's margin), the treasure box's spot below
// the header, and a strip of sand in front of the tank; of those, the one that shows the tank largest wins. A tall
// phone screen is fitted by the tank's width; a wide window by the height between the sand and the box, which is why
// the camera there comes closer and looks up at the tank: from below, the box high at the back stands just above the
// tank instead of far over it.
//
// The camera sits on its orbit rig: the pivot is put level with the camera, straight ahead of it,
// and scaled so that CameraOrbit's resting distance is the chosen distance; the tilt is the
// camera's own rotation under the pivot, which CameraOrbit leaves alone.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Aquarium::Content {

class TankFraming : public engine::Component {
public:
    struct Fit {
        float fieldOfView = 60.0f;  // vertical, degrees
        glm::vec3 pivot{0.0f};      // the orbit pivot's world position
        float pivotScale = 3.0f;    // CameraOrbit's distance times this is the camera's distance
        float pitch = 0.0f;         // degrees the camera looks up
        /// Where the camera rests, looking along +Z tilted up by `pitch`.
        [[nodiscard]] glm::vec3 CameraPosition() const;
        /// The share of the picture's height that one unit at the tank's centre takes.
        [[nodiscard]] float UnitShare() const;
        /// The part of the plane at depth `z` that the resting camera shows between the header and
        /// the footer: its lowest and highest x and y.
        struct Area {
            glm::vec2 low{0.0f}, high{0.0f};
        };
        [[nodiscard]] Area OpenWaterAt(float z) const;
        float aspect = 1.0f;  // the window's width / height it was chosen for
    };
    /// The view that fits the tank for a window of this width / height (the last shape asked for is
    /// remembered, so asking again is cheap).
    [[nodiscard]] static Fit FitFor(float aspect);

    /// Places the rig and sets the camera's field of view if the window's shape changed since the
    /// last call (it is called every frame).
    void Place();

protected:
    void Update() override { Place(); }

private:
    float _aspect = 0.0f;
};

}  // namespace Aquarium::Content
