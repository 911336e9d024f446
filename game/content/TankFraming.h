#pragma once
// Keeps the whole tank in the picture at any window shape: the camera's vertical field of view is
// the narrowest one that holds the return cube's corners (with a bell's margin) and the treasure
// box's spot, seen from the camera's resting place, and the camera's pivot is raised or lowered to
// make that view as narrow as it can be. A tall phone screen is fitted by the tank's width, a wide
// window by its height, so the jellyfish use most of the water either way.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Aquarium::Content {

class TankFraming : public engine::Component {
public:
    struct Fit {
        float fieldOfView = 60.0f;  // vertical, degrees
        float pivotHeight = 0.0f;   // world y of the camera's orbit pivot
    };
    /// The view that fits the tank for a window of this width / height.
    [[nodiscard]] static Fit FitFor(float aspect);
    [[nodiscard]] static float FieldOfViewFor(float aspect);

    /// Sets the camera's field of view whenever the window's shape changes.
    void Update() override;

private:
    float _aspect = 0.0f;
};

}  // namespace Aquarium::Content
