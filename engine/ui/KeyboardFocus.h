#pragma once
// Playing without a pointer: Tab and Shift+Tab (and the arrow keys) move a visible focus over the
// pressable widgets of the top-most screen, Return and Space press the focused one. A widget is
// on the top-most screen when a press at its centre would reach it (nothing covers it: a sheet or
// a dialog over the footer takes the footer's buttons out) and it is interactable; one scrolled
// out of its list counts when the list is on top, and focusing it scrolls it into view. The order
// is reading order: rows from the top, each row left to right.
//
// The focus shows as a ring around the widget (an object "FocusRing" under it, drawn over it and
// taking no touches). A press of the pointer puts the focus away; it comes back with the next Tab.
// On a focused slider Left and Right change the value by a tenth instead of moving the focus.
// Part of the event system: it runs right after the frame's pointer dispatch.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UiTree.h"

namespace engine {

class GameObject;

class KeyboardFocus {
public:
    static constexpr float RingPadding = 5.0f;  // reference units around the widget
    static constexpr float RingWidth = 3.0f;
    static constexpr glm::vec4 RingColor{1.0f, 0.86f, 0.35f, 1.0f};

    /// The frame's keys (and whether a pointer pressed this frame): moves, presses or drops the focus.
    void Update(bool pointerPressed);

    /// The focused widget's object, or nullptr.
    [[nodiscard]] GameObject* Focused() const { return _focused.Get(); }
    /// The pressable widgets of the top-most screen in focus order, as of now.
    [[nodiscard]] static std::vector<GameObject*> Order();
    /// Focuses `object` (one of Order()) or, with nullptr, nothing.
    void Focus(GameObject* object);

private:
    void Move(int step);
    void Press();
    void ShowRing();

    Ref<GameObject> _focused;
    Ref<GameObject> _ring;
};

}  // namespace engine
