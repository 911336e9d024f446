#pragma once
// One jellyfish's will: a three-state wander machine that picks a point on a shell of radius 1 to
// 4 around the tank's centre, lets Homing swim there, and picks the next; a jellyfish that strays
// 9 units from the centre, or touches a "Wall", is sent to a random point of the central cube
// (-5..5 on each axis). It also carries the jellyfish's identity for the population logic.
//
// The target Homing aims at is an invisible marker object of this jellyfish's own, made from
// `targetMarkerTemplate` when the component wakes. It is a separate scene object (not a child, so
// it does not move with the jellyfish) and is removed with the jellyfish.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace Aquarium::Domain {

class Homing;
class IAnimationController;

class JellyfishController : public engine::Component {
public:
    enum class State : int { DicedeDirection = 0, Moving = 1, MovingToCenter = 2 };

    /// Centre of the swimming area.
    static constexpr glm::vec3 centerPosition{0.0f, 0.0f, 0.0f};
    /// Distance range of a wander target from the centre.
    static constexpr float nextMinDistance = 1.0f;
    static constexpr float nextMaxDistance = 4.0f;
    /// Squared distance from the centre (9 units) at which a moving jellyfish is called back.
    static constexpr float sqrMaxDistance = 81.0f;
    /// Squared distance at which the return target counts as reached.
    static constexpr float sqrMinDistance = 0.0001f;
    /// Animator state that species 1 swims in.
    static constexpr const char* SwimStateName = "swim_normal";

    /// Template of the invisible target marker (set in the jellyfish template; required).
    std::shared_ptr<const engine::Template> targetMarkerTemplate;
    /// The mover on the same object; found there when the template does not set it.
    void SetHoming(Homing* homing);

    /// Stores the identity, starts the default motion and turns the jellyfish to a random attitude.
    void Initialize(std::int32_t jellyfishId, std::int32_t productId, std::int32_t createIndex);
    /// Species 1 restarts its swim at a random phase so that the set does not pulse in step.
    void PlayDefaultMotion();

    [[nodiscard]] std::int32_t JellyfishId() const { return _jellyfishId; }
    [[nodiscard]] std::int32_t ProductId() const { return _productId; }
    [[nodiscard]] std::int32_t CreateIndex() const { return _createIndex; }
    [[nodiscard]] State CurrentState() const { return _state; }
    /// The target marker; empty without a marker template or once removed.
    [[nodiscard]] engine::GameObject* TargetMarker() const { return _target.Get(); }
    /// The current return target.
    [[nodiscard]] glm::vec3 RandomCenterPosition() const { return _randomCenterPosition; }

    /// Sends the jellyfish toward a random point of the central cube (nothing without a marker).
    void MoveCenter();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(const engine::Collision& collision) override;

private:
    void DecideDirection();
    void OnContact(const engine::Collision& collision);
    IAnimationController* Animator();

    engine::Ref<Homing> _homing;
    engine::Ref<engine::GameObject> _target;
    std::int32_t _jellyfishId = 0;
    std::int32_t _productId = 0;
    std::int32_t _createIndex = 0;
    State _state = State::DicedeDirection;
    glm::vec3 _randomCenterPosition{0.0f};
};

}  // namespace Aquarium::Domain
