#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    // Destruction without OnDisable (a runtime torn down) must not leave a dangling entry.
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Unregister(this);
}

void Collider::OnEnable() { PhysicsWorld::Current().Register(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Unregister(this);
}

}  // namespace engine
