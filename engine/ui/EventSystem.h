#pragma once
// Routes touches to the UI and answers whether a touch is over it.
//
// One per runtime (a runtime service), made by the first Canvas (or by Current()). It is Input's
// UI capturer: the routing at the start of the runtime's Input phase asks it, once per frame and
// in one walk of the UI, which pointer positions are over the UI; it keeps what it hit. It then
// dispatches (order EventSystem::DispatchOrder) from those hits, after the platform has fed
// Input, so presses and clicks reach widgets before any Update of that frame. Touches that the
// debug panel or the overlay took are not dispatched.
//
// Per touch (the mouse being touch 0 on desktop):
//   Began   hit-test; OnPointerDown to the first down handler at or above the hit object.
//   Moved   past DragThreshold pixels, the first drag handler above the press gets OnBeginDrag;
//           when that is not the pressed widget, the press is released (OnPointerUp) and can no
//           longer click. Then OnDrag every frame it moves.
//   Ended   OnPointerUp to the pressed widget; OnPointerClick when the click handler under the
//           pointer now is the one under it at the press; OnEndDrag if dragging.
//   Canceled  OnPointerUp and OnEndDrag, never a click.
// Wheel notches go to the first scroll handler under the mouse. Then the keyboard's focus moves or
// presses (KeyboardFocus).
//
// Hit-testing: top-most first (canvas sort order, then later in the hierarchy). A graphic is a
// target when it is active and enabled, RaycastTarget is set, no CanvasGroup above turns
// BlocksRaycasts off and the point is inside its rect and its scroll-view clip. Opacity plays no
// part: a transparent full-screen Image is a touch guard.
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Component;
class GameObject;
class Runtime;

class EventSystem : public InputCapturer {
public:
    static constexpr int DispatchOrder = -1000;
    static constexpr float DragThreshold = 10.0f;  // pixels

    /// This runtime's event system, made on first use. Needs a live Runtime.
    static EventSystem& Current();

    /// The top-most raycast target at a screen point, or nullptr. A hit-test of its own: routed
    /// code reads IsPointerOverGameObject instead.
    [[nodiscard]] GameObject* Raycast(glm::vec2 screenPosition) const;
    /// Whether the first touch is over a UI element (with no touch: the mouse position), as this
    /// frame's routing found it.
    [[nodiscard]] bool IsPointerOverGameObject() const;
    /// Whether the touch with this fingerId is over a UI element; false when there is no such touch.
    [[nodiscard]] bool IsPointerOverGameObject(int fingerId) const;
    /// The centre (screen pixels) of the top-most active, interactable UI object named `path`:
    /// "B", or "A/B" for a B with an ancestor named A at any depth ("A/B/C" likewise).
    [[nodiscard]] std::optional<glm::vec2> FindElementCenter(std::string_view path) const;
    /// Tab, the arrows, Return and Space over the top-most screen's widgets.
    [[nodiscard]] KeyboardFocus& Focus() { return _focus; }
    /// Walks of the UI made to hit-test (routing and Raycast), since this event system was made.
    [[nodiscard]] long long HitTestCount() const { return _hitTests; }

    /// Runs one dispatch of the current Input state; the runtime's Input phase calls it.
    void Dispatch();
    /// Input's routing: one walk of the UI for every point; remembers the hits for Dispatch.
    std::vector<bool> ClaimPoints(const std::vector<glm::vec2>& points) override;

    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;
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
    // What this frame's routing hit at a point (nullptr: nothing); walks the UI itself when the
    // point was not routed.
    GameObject* RoutedHit(glm::vec2 point) const;

    std::map<int, PointerState> _pointers;
    std::vector<std::pair<glm::vec2, Ref<GameObject>>> _routedHits;
    mutable long long _hitTests = 0;
    KeyboardFocus _focus;
    Subscription _dispatch;
};

}  // namespace engine
