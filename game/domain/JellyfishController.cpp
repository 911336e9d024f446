/*
 * Chooses where the jellyfish goes and leaves the swimming to Homing. Update runs the state
 * machine: DecideDirection and MoveCenter place the marker and restart Homing, and Homing's
 * arrival brings the state back to DicedeDirection for the next choice. Wall contacts enter
 * through OnContact and call MoveCenter outside that cycle. Awake must have created the marker and
 * found a Homing first, since without either the jellyfish gets no target.
 */
#include "game/domain/JellyfishController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/resources/Resources.h"
#include "game/domain/Homing.h"
#include "game/domain/IAnimationController.h"

namespace Aquarium::Domain {
namespace {

constexpr std::int32_t ProductId_Jellyfish = 1;
constexpr const char* WallTag = "Wall";

}  // namespace

void JellyfishController::SetHoming(Homing* homing) { _homing = homing; }

void JellyfishController::Awake() {
    if (!_homing) _homing = GetComponent<Homing>();
    if (!targetMarkerTemplate) {
        engine::Log::Error("JellyfishController: " + Name() + " has no target-marker template; it cannot wander");
        return;
    }
    // The marker starts at the world origin with no rotation and no parent; DecideDirection or
    // MoveCenter moves it before Homing reads it.
    _target = targetMarkerTemplate->Instantiate(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr);
}

void JellyfishController::OnDestroy() {
    // The marker is not our child, so it would outlive us (ten per species change) without this.
    if (engine::GameObject* marker = _target.Get()) engine::Object::Destroy(marker);
}

IAnimationController* JellyfishController::Animator() {
    // Cross-cast: the animating component derives from both Component and the interface.
    return GetGameObject().GetComponent<IAnimationController>();
}

void JellyfishController::Initialize(std::int32_t jellyfishId, std::int32_t productId, std::int32_t createIndex) {
    _jellyfishId = jellyfishId;
    _productId = productId;
    _createIndex = createIndex;
    // The motion depends on _productId, so the identity has to be stored before this call.
    PlayDefaultMotion();
    const float x = static_cast<float>(engine::Random::Range(0, 180));
    const float y = static_cast<float>(engine::Random::Range(0, 180));
    const float z = static_cast<float>(engine::Random::Range(0, 180));
    GetTransform().Rotate({x, y, z});
}

void JellyfishController::PlayDefaultMotion() {
    // Drawn before the species test, so each call uses up one random number whatever the species.
    const float offset = engine::Random::Range(0.0f, 0.5f);
    if (_productId != ProductId_Jellyfish) return;
    if (IAnimationController* animator = Animator()) animator->CrossFade(SwimStateName, 0.0f, 0, offset);
}

void JellyfishController::Update() {
    const glm::vec3 position = GetTransform().Position();
    switch (_state) {
        case State::DicedeDirection:
            DecideDirection();
            break;
        case State::Moving: {
            const glm::vec3 d = centerPosition - position;
            // MoveCenter changes the state, so a jellyfish still beyond the limit does not draw a
            // new return point every frame. At (9, 0, 0) the squared distance is 81 and the recall
            // happens.
            if (glm::dot(d, d) >= sqrMaxDistance) MoveCenter();
            break;
        }
        case State::MovingToCenter: {
            const glm::vec3 d = _randomCenterPosition - position;
            if (glm::dot(d, d) < sqrMinDistance) _state = State::DicedeDirection;
            break;
        }
    }
    // Homing stays Arrived until its next Initialize, so this runs after the switch: a target set
    // above has already cleared the old arrival and is not dropped here.
    if (_homing && _homing->IsArrived()) _state = State::DicedeDirection;
}

void JellyfishController::DecideDirection() {
    engine::GameObject* marker = _target.Get();
    // The state is left unchanged, so the choice is tried again in the next frame.
    if (!marker || !_homing) return;
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(-1.0f, 1.0f);
    const float z = engine::Random::Range(-1.0f, 1.0f);
    glm::vec3 direction{x, y, z};
    const float length = glm::length(direction);
    // A draw too short to normalise gives a zero direction, which puts the marker on the centre
    // itself.
    direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
    const float distance = engine::Random::Range(nextMinDistance, nextMaxDistance);
    // The offset is taken from the world origin, which matches the tank's centre because
    // centerPosition is zero.
    marker->GetTransform().SetPosition(direction * distance);
    _homing->Initialize(GetTransform(), marker->GetTransform(), 0.0f);
    _state = State::Moving;
}

void JellyfishController::MoveCenter() {
    engine::GameObject* marker = _target.Get();
    if (!marker || !_homing) return;
    const float x = engine::Random::Range(-5.0f, 5.0f);
    const float y = engine::Random::Range(-5.0f, 5.0f);
    const float z = engine::Random::Range(-5.0f, 5.0f);
    _randomCenterPosition = centerPosition + glm::vec3(x, y, z);
    marker->GetTransform().SetPosition(_randomCenterPosition);
    _homing->Initialize(GetTransform(), marker->GetTransform(), 0.0f);
    _state = State::MovingToCenter;
}

void JellyfishController::OnContact(const engine::Collision& collision) {
    // The state is not checked, so touching a wall during a return replaces the current return
    // point with a new one.
    if (collision.gameObject && collision.gameObject->CompareTag(WallTag)) MoveCenter();
}

void JellyfishController::OnCollisionEnter(const engine::Collision& collision) { OnContact(collision); }

void JellyfishController::OnTriggerEnter(const engine::Collision& collision) { OnContact(collision); }

}  // namespace Aquarium::Domain
