#include "game/domain/Homing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Motion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Aquarium::Domain {
namespace {

constexpr float RadiansToDegrees = 57.29578f;

// Degrees between two directions; 0 when either has no length.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float root = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (root < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return std::acos(std::clamp(glm::dot(a, b) / root, -1.0f, 1.0f)) * RadiansToDegrees;
}

}  // namespace

void Homing::Initialize(engine::Transform& homingObjectTransform, engine::Transform& target, float) {
    _homingObjectTransform = &homingObjectTransform.GetGameObject();
    _targetTransform = &target.GetGameObject();
    targetPosition = target.Position();
    _state = State::Homing;
    _speed = DefaultSpeed * _playSpeed;
    _rotSpeed = DefaultRotSpeed * _playSpeed;
}

void Homing::Update() {
    if (!_enable || _state != State::Homing) return;
    engine::Transform& self = GetTransform();
    // Reduced motion slows the swimming (and its turns) rather than stopping it.
    const float dt = engine::Time::DeltaTime() * engine::Motion::DriftScale();

    const glm::vec3 to = targetPosition - self.Position();
    angleDiff = AngleBetween(to, self.Forward());

    // Standing on the target leaves no direction to face; keep the heading rather than snapping.
    if (glm::dot(to, to) > 0.0f) {
        const float step = _rotSpeed * dt;
        const glm::quat look = engine::Mathf::LookRotation(to);
        if (step >= angleDiff) {
            self.SetRotation(look);
        } else {
            self.SetRotation(engine::Mathf::Slerp(self.Rotation(), look, step / angleDiff));
        }
    }
    _elapsedTime += dt;

    if (angleDiff > _moveStartRot) return;
    self.SetPosition(self.Position() + self.Forward() * _speed * dt);
    const glm::vec3 left = targetPosition - self.Position();
    distance = glm::dot(left, left);
    if (ArrivedDistance >= distance) _state = State::Arrived;
}

}  // namespace Aquarium::Domain
