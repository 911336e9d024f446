/*
 * Derives the world sphere afresh for each query, so ray hits and normals follow the current
 * transform.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/ContactTests.h"

namespace engine {

WorldSphere SphereCollider::GetWorldSphere() const {
    const Transform& t = GetTransform();
    glm::vec3 s = glm::abs(t.LossyScale());
    // Mirroring keeps the radius positive: 0.5 under scale (1, -3, 2) gives 1.5.
    return {t.TransformPoint(Center()), std::abs(_radius) * std::max({s.x, s.y, s.z})};
}

std::optional<float> SphereCollider::IntersectRay(const glm::vec3& origin, const glm::vec3& direction) const {
    return ContactTests::RaySphere(origin, direction, GetWorldSphere());
}

glm::vec3 SphereCollider::SurfaceNormal(const glm::vec3& worldPoint) const {
    glm::vec3 d = worldPoint - GetWorldSphere().center;
    float len = glm::length(d);
    // At the centre no direction exists, so up replaces a division by zero.
    return len > 1e-6f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace engine
