#pragma once
// Base of the collision shapes. A collider takes part in contacts and raycasts while it is enabled
// and its object is active; its shape follows the object's transform (position, rotation, scale).
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"

namespace engine {

/// A world-space oriented box: centre, unit axes and half sizes along them.
struct WorldBox {
    glm::vec3 center{0.0f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 halfExtents{0.5f};
};

/// A world-space sphere.
struct WorldSphere {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
};

class Collider : public Component {
public:
    ~Collider() override;

    /// Offset of the shape's centre in the object's local space.
    [[nodiscard]] glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& center) {
        _center = center;
        TouchShape();
    }
    /// A trigger reports OnTriggerEnter instead of OnCollisionEnter (to both objects of the pair).
    [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger) {
        _isTrigger = isTrigger;
        TouchShape();
    }
    /// Changes whenever a shape setting changes, so the physics world re-tests the collider.
    [[nodiscard]] unsigned ShapeVersion() const { return _shapeVersion; }

    /// Distance along a unit-direction ray to the shape's surface, or nothing when it misses.
    /// A ray starting inside the shape hits at distance 0.
    [[nodiscard]] virtual std::optional<float> IntersectRay(const glm::vec3& origin,
                                                            const glm::vec3& direction) const = 0;
    /// Outward surface normal at a world point on (or near) the surface.
    [[nodiscard]] virtual glm::vec3 SurfaceNormal(const glm::vec3& worldPoint) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    void TouchShape() { ++_shapeVersion; }

private:
    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
    unsigned _shapeVersion = 0;
};

}  // namespace engine
