#pragma once
// An oriented box collider: the "Wall" pieces of the tank, treasure boxes.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f)) : _size(size) {
        SetCenter(center);
    }

    /// Full edge lengths in the object's local space (before its scale).
    [[nodiscard]] glm::vec3 Size() const { return _size; }
    void SetSize(const glm::vec3& size) {
        _size = size;
        TouchShape();
    }

    /// The box in world space, with the object's rotation and scale applied.
    [[nodiscard]] WorldBox GetWorldBox() const;

    [[nodiscard]] std::optional<float> IntersectRay(const glm::vec3& origin, const glm::vec3& direction) const override;
    [[nodiscard]] glm::vec3 SurfaceNormal(const glm::vec3& worldPoint) const override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace engine
