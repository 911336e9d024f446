#pragma once
// A light rigid body: velocity, gravity and linear drag, integrated at the fixed physics rate.
// There is no collision response; contacts are reported through the colliders' events only.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// World-space velocity in units per second.
    [[nodiscard]] glm::vec3 Velocity() const { return _velocity; }
    void SetVelocity(const glm::vec3& v) { _velocity = v; }
    /// Whether the world's gravity accelerates the body (true by default).
    [[nodiscard]] bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use) { _useGravity = use; }
    /// A kinematic body is moved by code only; the integration leaves it alone.
    [[nodiscard]] bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic) { _isKinematic = kinematic; }
    /// Linear drag per second: velocity shrinks by 1 / (1 + drag * dt) each step.
    [[nodiscard]] float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag; }

    /// Advances velocity and position by one step (called by the physics world).
    void Integrate(const glm::vec3& gravity, float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 _velocity{0.0f};
    bool _useGravity = true;
    bool _isKinematic = false;
    float _drag = 0.0f;
};

}  // namespace engine
