#pragma once
// Turns its object toward a target point at a fixed angular speed and swims it forward once it is
// nearly facing the point, until it is within reach. The target point is captured when homing
// starts; later moves of the target object are not followed.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Aquarium::Domain {

class Homing : public engine::Component {
public:
    enum class State : int { Initial = 0, Homing = 1, Arrived = 2 };

    /// Base forward speed, units per second.
    static constexpr float DefaultSpeed = 0.2f;
    /// Base turning speed, degrees per second.
    static constexpr float DefaultRotSpeed = 2.0f;

    /// Forward speed in units per second; recomputed by Initialize.
    float _speed = 0.1f;
    /// Turning speed in degrees per second; recomputed by Initialize.
    float _rotSpeed = 1.0f;
    /// Largest angle (degrees) between heading and target at which the object moves forward.
    float _moveStartRot = 3.0f;
    /// Factor on both speeds (set in the template).
    float _playSpeed = 1.0f;
    /// Arrival limit on the squared distance (a radius of about 0.316).
    float ArrivedDistance = 0.1f;

    /// Starts homing `homingObjectTransform`'s object toward `target`'s current world position.
    /// `initialSpeed` is not used; the speeds come from the defaults times _playSpeed.
    void Initialize(engine::Transform& homingObjectTransform, engine::Transform& target, float initialSpeed);
    /// True once the object came within reach of the target point.
    [[nodiscard]] bool IsArrived() const { return _state == State::Arrived; }
    /// With false, the per-frame step does nothing.
    void Enable(bool enable) { _enable = enable; }

    [[nodiscard]] State CurrentState() const { return _state; }
    /// The target point captured by Initialize.
    [[nodiscard]] glm::vec3 TargetPosition() const { return targetPosition; }
    /// Angle in degrees between heading and target in the last step (before that step's turn).
    [[nodiscard]] float AngleDiff() const { return angleDiff; }
    /// Squared distance to the target after the last move.
    [[nodiscard]] float Distance() const { return distance; }
    /// Seconds spent homing.
    [[nodiscard]] float ElapsedTime() const { return _elapsedTime; }

protected:
    void Update() override;

private:
    bool _enable = true;
    engine::Ref<engine::GameObject> _homingObjectTransform;
    engine::Ref<engine::GameObject> _targetTransform;
    glm::vec3 targetPosition{0.0f};
    float angleDiff = 0.0f;
    float distance = 0.0f;
    float _elapsedTime = 0.0f;
    State _state = State::Initial;
};

}  // namespace Aquarium::Domain
