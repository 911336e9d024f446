/*
 * Turns the collider's local size and centre into a world-space box, then answers ray and normal
 * queries from it. The box is rebuilt from the transform on each call, so nothing cached can go
 * stale.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/ContactTests.h"

namespace engine {

WorldBox BoxCollider::GetWorldBox() const {
    const Transform& t = GetTransform();
    glm::quat rotation = t.Rotation();
    glm::vec3 scale = glm::abs(t.LossyScale());
    WorldBox box;
    box.center = t.TransformPoint(Center());
    box.axes[0] = rotation * glm::vec3(1, 0, 0);
    box.axes[1] = rotation * glm::vec3(0, 1, 0);
    box.axes[2] = rotation * glm::vec3(0, 0, 1);
    // Absolute values keep the half sizes non-negative under mirroring: size 2 with scale -3 gives
    // 3.
    box.halfExtents = glm::abs(_size) * scale * 0.5f;
    return box;
}

std::optional<float> BoxCollider::IntersectRay(const glm::vec3& origin, const glm::vec3& direction) const {
    return ContactTests::RayBox(origin, direction, GetWorldBox());
}

glm::vec3 BoxCollider::SurfaceNormal(const glm::vec3& worldPoint) const {
    // The face whose plane the point is nearest to, relative to its half size.
    WorldBox box = GetWorldBox();
    glm::vec3 d = worldPoint - box.center;
    int best = 0;
    float bestRatio = -1.0f;
    float sign = 1.0f;
    // With half sizes (2, 1, 1) and offset (1.9, 0.8, 0) the ratios are 0.95, 0.8 and 0, so the x
    // face wins. Ties keep the earlier axis.
    for (int i = 0; i < 3; ++i) {
        float along = glm::dot(d, box.axes[i]);
        float ratio = box.halfExtents[i] > 0.0f ? std::abs(along) / box.halfExtents[i] : 0.0f;
        if (ratio > bestRatio) {
            bestRatio = ratio;
            best = i;
            sign = along < 0.0f ? -1.0f : 1.0f;
        }
    }
    return box.axes[best] * sign;
}

}  // namespace engine
