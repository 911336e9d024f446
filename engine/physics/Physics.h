#pragma once
// Scene queries against the enabled colliders of the live runtime (triggers included unless asked).
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class GameObject;

/// The result of a raycast. Pointers are valid within the current frame only.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr unsigned AllLayers = ~0u;

    /// The nearest collider hit by the ray within maxDistance, or nothing. The direction need not be
    /// unit length; a zero direction hits nothing. Only objects whose layer bit is in layerMask count.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = Infinity, unsigned layerMask = AllLayers,
                                             bool hitTriggers = true);
    /// Every collider hit by the ray within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity, unsigned layerMask = AllLayers,
                                              bool hitTriggers = true);
};

}  // namespace engine
