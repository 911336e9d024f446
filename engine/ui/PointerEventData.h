#pragma once
// What the event system tells a widget about one pointer (a finger or the mouse), and the small
// interfaces a component implements to hear it. The event system looks for a handler on the
// touched object first, then on its ancestors, separately for each kind of event, so a label
// inside a button lets the button receive the press.
#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;              // the touch's fingerId
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // movement since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the press began
    float scrollDelta = 0.0f;       // wheel notches (scroll events only)
    GameObject* hit = nullptr;      // the top-most raycast target under the pointer, or nullptr
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

/// Receives the release of a press it received (wherever the pointer is then).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

/// A click: press and release over the same handler, with no drag taken over by another handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

/// Dragging: begins once the pointer moved DragThreshold pixels from the press.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) {}
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) {}
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace engine
