#pragma once
// One input event as the platform hands it to Input, free of any windowing library's types.
// Positions are screen pixels with the origin at the bottom-left (engine::Screen).
#include <glm/glm.hpp>

#include "engine/input/Key.h"

namespace engine {

struct InputEvent {
    enum class Type {
        TouchDown,      // a finger (source) touches at position
        TouchMove,      // the finger moves to position
        TouchUp,        // the finger lifts at position
        MouseDown,      // mouse button (0 left, 1 right, 2 middle) goes down at position
        MouseUp,        // mouse button goes up at position
        MouseMove,      // the mouse moves to position
        Scroll,         // wheel notches (amount), positive away from the user
        KeyDown,        // key goes down (auto-repeat included; it is not a new press)
        KeyUp,          // key goes up
        CancelTouches,  // the app goes to the background: every touch ends as Canceled
    };
    Type type = Type::MouseMove;
    long long finger = 0;  // TouchDown/Move/Up: the device's finger id, stable while it is down
    int button = 0;        // MouseDown/Up
    glm::vec2 position{0.0f};
    float amount = 0.0f;  // Scroll
    Key key = Key::None;  // KeyDown/Up
    /// KeyDown: the modifiers the window system reported with the press. A quick chord (Ctrl
    /// down, Q down, Q up, Ctrl up) can fit in one frame, so the held state after the frame
    /// cannot tell it; the press itself can.
    KeyMods mods = KeyMods::None;
    /// Set by the platform when a consumer ahead of the game (the debug panel) took the event:
    /// a touch or press it begins is marked captured; captured keys and wheel notches are dropped.
    bool captured = false;
};

}  // namespace engine
