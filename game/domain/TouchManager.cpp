/*
 * Turns the engine's first touch into the game's own phase, capture flag and screen or world
 * position. The touch count is checked ahead of each read of touch 0, so a frame without a touch
 * is handled. GetTouchWorldPosition goes through GetTouchPosition and therefore updates
 * TouchPosition too.
 */
#include "game/domain/TouchManager.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Aquarium::Domain {

TouchInfo TouchManager::GetTouch() const {
    if (engine::Input::TouchCount() == 0) return TouchInfo::None;
    switch (engine::Input::GetTouch(0).phase) {
        case engine::TouchPhase::Began:
            return TouchInfo::Began;
        case engine::TouchPhase::Moved:
            return TouchInfo::Moved;
        case engine::TouchPhase::Stationary:
            return TouchInfo::Stationary;
        case engine::TouchPhase::Ended:
            return TouchInfo::Ended;
        case engine::TouchPhase::Canceled:
            return TouchInfo::Canceled;
    }
    return TouchInfo::None;
}

bool TouchManager::IsTouchCaptured() const {
    return engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).Captured();
}

glm::vec3 TouchManager::GetTouchPosition() {
    // The depth is 0 here, not TouchDepth, so a world position asked for without a touch is
    // projected from (0, 0, 0).
    if (engine::Input::TouchCount() == 0) return glm::vec3(0.0f);
    const glm::vec2 p = engine::Input::GetTouch(0).position;
    TouchPosition = glm::vec3(p.x, p.y, TouchDepth);
    return TouchPosition;
}

glm::vec3 TouchManager::GetTouchWorldPosition(const engine::Camera& camera) {
    return camera.ScreenToWorldPoint(GetTouchPosition());
}

}  // namespace Aquarium::Domain
