#pragma once
// A half-line in world space, as cameras produce it for picking.
#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    /// The point at distance t along the ray.
    [[nodiscard]] glm::vec3 GetPoint(float t) const { return origin + direction * t; }
};

}  // namespace engine
