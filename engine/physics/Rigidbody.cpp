/*
 * Updates velocity before position, so each move uses the new velocity; the body is in the world's
 * list from enable until disable.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
    // Existing, not Current, so a late destruction does not create a world.
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Unregister(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().Register(this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Unregister(this);
}

void Rigidbody::Integrate(const glm::vec3& gravity, float dt) {
    if (_isKinematic) return;
    if (_useGravity) _velocity += gravity * dt;
    if (_drag > 0.0f) _velocity /= (1.0f + _drag * dt);
    GetTransform().Translate(_velocity * dt);
}

}  // namespace engine
