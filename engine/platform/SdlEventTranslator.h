#pragma once
// Turns SDL's events into the engine's own InputEvent: window pixels from the top-left become
// drawable pixels from the bottom-left, normalised finger positions become screen pixels, SDL's
// copies of a finger as the mouse (and of the mouse as a finger) are dropped.
#include <optional>

#include "engine/input/InputEvent.h"

union SDL_Event;

namespace engine {

class SdlEventTranslator {
public:
    /// The input event for an SDL event; nothing for events that are not input (or are copies).
    [[nodiscard]] static std::optional<InputEvent> Translate(const SDL_Event& event);
    /// The index of an SDL mouse button: 0 left, 1 right, 2 middle, -1 any other.
    [[nodiscard]] static int MouseButton(unsigned char sdlButton);
};

}  // namespace engine
