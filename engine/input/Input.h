#pragma once
// Touches, pointer, keys and axes as the game reads them, once per frame, on the main loop.
//
// Frame contract with the platform loop:
//   Input::NewFrame();                 // once, before the frame's events
//   Input::ProcessEvent(event) ...     // every SDL event of the frame
//   (scripted input is injected here)
//   runtime.Step(dt);                  // components read the state
// NewFrame clears the "this frame" flags, drops touches that ended last frame and turns Began and
// Moved touches into Stationary until they move again.
//
// The left mouse button acts as the first touch, and the first real finger drives the mouse
// (button 0 and position), so code written for either works on both. A press and release that
// arrive in the same frame still show the touch as Began in that frame; it reads Ended in the next.
//
// Coordinates are screen pixels with the origin at the bottom-left and y up (engine::Screen).
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger (or the mouse acting as one) during the current frame.
struct Touch {
    int fingerId = 0;               // small, stable while the finger is down; 0 for the first free slot
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game and the tools can ask for. Letters and digits follow the keyboard layout.
enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

class Input {
public:
    /// Starts a frame: clears per-frame flags and advances touch phases. Call before the frame's events.
    static void NewFrame();
    /// Feeds one SDL event (mouse, finger, wheel, key, app background); others are ignored.
    static void ProcessEvent(const SDL_Event& event);
    /// Forgets all state (touches, buttons, keys); a new Runtime does this by itself.
    static void Reset();

    /// Number of touches this frame, ended ones included (they read Ended for one frame).
    [[nodiscard]] static int TouchCount();
    /// The i-th touch in the order the fingers went down. Out of range is a programming error.
    [[nodiscard]] static Touch GetTouch(int index);
    [[nodiscard]] static std::vector<Touch> Touches();

    /// The pointer position (the mouse, or the first finger on a touch screen).
    [[nodiscard]] static glm::vec2 MousePosition();
    /// Button 0 left, 1 right, 2 middle: went down this frame.
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    /// Button is held.
    [[nodiscard]] static bool GetMouseButton(int button);
    /// Button went up this frame.
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    /// Wheel notches this frame; positive is away from the user.
    [[nodiscard]] static float MouseScrollDelta();

    /// Key went down this frame.
    [[nodiscard]] static bool GetKeyDown(Key key);
    /// Key is held.
    [[nodiscard]] static bool GetKey(Key key);
    /// Key went up this frame.
    [[nodiscard]] static bool GetKeyUp(Key key);
    /// "LeftShift", "Escape", "Space", "A" / "a", "Alpha1" / "1", "F1"...; Key::None when unknown.
    [[nodiscard]] static Key KeyFromName(std::string_view name);
    /// The canonical name of a key ("LeftShift").
    [[nodiscard]] static std::string_view KeyName(Key key);

    /// "Mouse X" / "Mouse Y": pointer movement this frame in pixels x 0.1 (y up is positive);
    /// "Mouse ScrollWheel": wheel notches this frame x 0.1. Unknown names log an error and give 0.
    [[nodiscard]] static float GetAxis(std::string_view axisName);
    static constexpr float PointerAxisScale = 0.1f;
    static constexpr float ScrollAxisScale = 0.1f;

    // Injection for tests and input scripts; same effects as the matching real events.
    // Positions are screen pixels with the origin at the bottom-left.
    /// Left button down at (x, y): also begins the mouse's touch.
    static void InjectPointerDown(float x, float y);
    /// Pointer moves to (x, y); a held touch becomes Moved.
    static void InjectPointerMove(float x, float y);
    /// Left button up at (x, y): ends the mouse's touch.
    static void InjectPointerUp(float x, float y);
    static void InjectKeyDown(Key key);
    static void InjectKeyUp(Key key);
    /// Wheel notches (positive away from the user).
    static void InjectScroll(float notches);
    /// Ends every touch as Canceled (the app went to the background).
    static void CancelTouches();
};

}  // namespace engine
