#pragma once
// Routes touches to the UI and answers whether a touch is over it.
//
// One per runtime, made by the first Canvas (or by Current()). It dispatches in the runtime's
// Input phase (order EventSystem::DispatchOrder), which runs first in every frame, after the
// platform has fed Input, so presses and clicks reach widgets before any Update of that frame.
//
// Per touch (the mouse being touch 0 on desktop):
//   Began   hit-test; OnPointerDown to the first down handler at or above the hit object.
//   Moved   past DragThreshold pixels, the first drag handler above the press gets OnBeginDrag;
//           when that is not the pressed widget, the press is released (OnPointerUp) and can no
//           longer click. Then OnDrag every frame it moves.
//   Ended   OnPointerUp to the pressed widget; OnPointerClick when the click handler under the
//           pointer now is the one under it at the press; OnEndDrag if dragging.
//   Canceled  OnPointerUp and OnEndDrag, never a click.
// Wheel notches go to the first scroll handler under the mouse.
//
// Hit-testing: top-most first (canvas sort order, then later in the hierarchy). A graphic is a
// target when it is active and enabled, RaycastTarget is set, no CanvasGroup above turns
// BlocksRaycasts off and the point is inside its rect and its scroll-view clip. Opacity plays no
// part: a transparent full-screen Image is a touch guard.
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Component;
class GameObject;

class EventSystem {
public:
    static constexpr int DispatchOrder = -1000;
    static constexpr float DragThreshold = 10.0f;  // pixels

    /// This runtime's event system, made on first use. Needs a live Runtime.
    static EventSystem& Current();

    /// The top-most raycast target at a screen point, or nullptr.
    [[nodiscard]] GameObject* Raycast(glm::vec2 screenPosition) const;
    /// Whether the first touch is over a UI element (with no touch: the mouse position).
    [[nodiscard]] bool IsPointerOverGameObject() const;
    /// Whether the touch with this fingerId is over a UI element; false when there is no such touch.
    [[nodiscard]] bool IsPointerOverGameObject(int fingerId) const;
    /// The centre (screen pixels) of the top-most active UI object with this name, if any.
    [[nodiscard]] std::optional<glm::vec2> FindElementCenter(std::string_view name) const;

    /// Runs one dispatch of the current Input state; the runtime's Input phase calls it.
    void Dispatch();

    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

private:
    struct PointerState {
        Ref<Component> press;  // receives OnPointerUp
        Ref<Component> click;  // click handler found at the press
        Ref<Component> drag;   // drag handler candidate
        glm::vec2 pressPosition{0.0f};
        bool dragging = false;
        bool eligibleForClick = false;
    };
    void Press(int id, const PointerEventData& e);
    void Move(int id, PointerEventData& e);
    void Release(int id, PointerEventData& e, bool canceled);
    void DispatchScroll();

    std::map<int, PointerState> _pointers;
    Subscription _dispatch;
};

}  // namespace engine
