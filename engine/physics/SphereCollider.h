#pragma once
// A sphere collider: jellyfish bodies, food.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f)) : _radius(radius) {
        SetCenter(center);
    }

    /// Radius in the object's local space; the largest axis of the object's scale scales it.
    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        TouchShape();
    }

    /// The sphere in world space.
    [[nodiscard]] WorldSphere GetWorldSphere() const;

    [[nodiscard]] std::optional<float> IntersectRay(const glm::vec3& origin, const glm::vec3& direction) const override;
    [[nodiscard]] glm::vec3 SurfaceNormal(const glm::vec3& worldPoint) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
