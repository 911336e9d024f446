#pragma once
// The first touch's phase and position, shared by every component that reacts to touches. One
// instance for the run (SingletonComponent). Positions are screen pixels, origin bottom-left.
#include <glm/glm.hpp>

#include "game/domain/TouchInfo.h"
#include "game/util/SingletonComponent.h"

namespace engine {
class Camera;
}

namespace Aquarium::Domain {

class TouchManager : public SingletonComponent<TouchManager> {
public:
    static constexpr const char* FullTypeName = "Aquarium.Domain.TouchManager";
    /// Depth given to touch positions: how far in front of a camera they reach into the world.
    static constexpr float TouchDepth = 10.0f;

    /// The last position GetTouchPosition returned for a touch; (0, 0, 0) at first.
    glm::vec3 TouchPosition{0.0f};

    /// None when there is no touch, else the phase of the first touch (on the UI or not: the
    /// menus react to any touch).
    [[nodiscard]] TouchInfo GetTouch() const;
    /// Whether the first touch was taken before the water could see it (UI, debug panel, advert),
    /// as the frame's input routing recorded; false without a touch.
    [[nodiscard]] bool IsTouchCaptured() const;
    /// (x, y, 10) of the first touch, also stored in TouchPosition; (0, 0, 0) without a touch (then
    /// TouchPosition is left as it was).
    glm::vec3 GetTouchPosition();
    /// The camera's world point for GetTouchPosition(): under the finger, 10 units in front of it.
    glm::vec3 GetTouchWorldPosition(const engine::Camera& camera);
    /// Sets TouchPosition to (0, 0, 0).
    void Initialize() { TouchPosition = glm::vec3(0.0f); }
};

}  // namespace Aquarium::Domain
