/*
 * Turns one SDL event into at most one engine InputEvent, keeping no state between calls.
 * Translate picks the case by event type, drops copies and unmapped input with an empty result,
 * and builds the rest through Make, with helpers converting positions, keys and modifiers.
 * Positions are scaled by the size Screen holds at that moment, so a resize must reach Screen
 * before later pointer events are translated.
 */
#include "engine/platform/SdlEventTranslator.h"

#include <SDL.h>

#include "engine/core/Screen.h"

namespace engine {
namespace {

size_t KeyIndex(Key key) { return static_cast<size_t>(key); }

// SDL reports window coordinates from the top-left; the engine works in drawable pixels from the
// bottom-left. Window and drawable sizes differ on high-density screens.
glm::vec2 FromWindow(Uint32 windowId, float x, float y) {
    // A scale of 1 stays in force when the window id no longer resolves or the window reports a
    // zero size, which also avoids dividing by zero.
    float sx = 1.0f, sy = 1.0f;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(Screen::Width()) / static_cast<float>(ww);
            sy = static_cast<float>(Screen::Height()) / static_cast<float>(wh);
        }
    }
    // The flip comes after scaling because Screen::Height() is in drawable pixels. With a 540x960
    // window and a 1080x1920 drawable, a click at (100, 200) becomes (200, 1920 - 400) = (200,
    // 1520).
    return {x * sx, static_cast<float>(Screen::Height()) - y * sy};
}

// Finger positions are fractions from the top-left, so no window lookup is needed: (0.25, 0.25) on
// a 1080x1920 screen gives (270, 1440).
glm::vec2 FromNormalised(float x, float y) {
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

Key KeyFromSdl(SDL_Keycode k) {
    // These three ranges are mapped by offset, so Key must keep its letters, digits and F1 to F12
    // contiguous and in this order: SDLK_c is A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(KeyIndex(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(KeyIndex(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(KeyIndex(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        default:
            return Key::None;
    }
}

// Each KMOD mask covers the left and right key alike; other modifiers, such as Caps Lock, are
// dropped.
KeyMods ModsFromSdl(Uint16 mod) {
    KeyMods out = KeyMods::None;
    if (mod & KMOD_SHIFT) out = out | KeyMods::Shift;
    if (mod & KMOD_CTRL) out = out | KeyMods::Control;
    if (mod & KMOD_ALT) out = out | KeyMods::Alt;
    return out;
}

InputEvent Make(InputEvent::Type type, glm::vec2 position = {}) {
    InputEvent e;
    e.type = type;
    e.position = position;
    return e;
}

}  // namespace

// SDL numbers the middle button 2 and the right one 3, so subtracting one would swap them.
int SdlEventTranslator::MouseButton(unsigned char sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

std::optional<InputEvent> SdlEventTranslator::Translate(const SDL_Event& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // SDL's copy of a finger event
            const int button = MouseButton(e.button.button);
            if (button < 0) return std::nullopt;
            InputEvent out =
                Make(e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp,
                     FromWindow(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            out.button = button;
            return out;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return Make(T::MouseMove,
                        FromWindow(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // A scroll carries no pointer position; it stays at the zero default.
            InputEvent out = Make(T::Scroll);
            // A flipped direction means SDL's values have the opposite sign, so a preciseY of 1.5
            // becomes -1.5. The precise value keeps the fractions of smooth scrolling.
            out.amount = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            return out;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;  // SDL's copy of a mouse event
            const T type = e.type == SDL_FINGERDOWN     ? T::TouchDown
                           : e.type == SDL_FINGERMOTION ? T::TouchMove
                                                        : T::TouchUp;
            InputEvent out = Make(type, FromNormalised(e.tfinger.x, e.tfinger.y));
            // The id tells simultaneous touches apart and links a finger's down, moves and up.
            out.finger = static_cast<long long>(e.tfinger.fingerId);
            return out;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The keycode follows the keyboard layout, not the physical key position. Repeats of a
            // held key come through as further KeyDown events.
            const Key key = KeyFromSdl(e.key.keysym.sym);
            if (key == Key::None) return std::nullopt;
            InputEvent out = Make(e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp);
            out.key = key;
            out.mods = ModsFromSdl(e.key.keysym.mod);
            return out;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            return Make(T::CancelTouches);
        default:
            return std::nullopt;
    }
}

}  // namespace engine
