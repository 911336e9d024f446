#pragma once
// Touches, pointer, keys and axes as the game reads them, once per frame, on the main loop.
//
// Frame contract with the platform loop:
//   Input::NewFrame();                 // once, before the frame's events
//   Input::ProcessEvent(event) ...     // every event of the frame, translated by the platform
//   (scripted input is injected here)
//   runtime.Step(dt);                  // the Input phase routes, then components read the state
// NewFrame clears the "this frame" flags, drops touches that ended last frame and turns Began and
// Moved touches into Stationary until they move again.
//
// Routing: each touch belongs to whoever takes it first, decided once when it begins: the debug
// panel (the platform marks its events captured), then the UI, then a full-screen overlay (an
// advert). The UI and the overlay register as capturers; the runtime's Input phase asks each of
// them once per frame about every pointer position at once, so nothing hit-tests the UI again.
// The world (taps, food, camera) acts only on what nobody captured: Touch::captured,
// PointerCaptured() and ScrollCaptured() are that recorded answer.
//
// The left mouse button acts as the first touch, and the first real finger drives the mouse
// (button 0 and position), so code written for either works on both. A press and release that
// arrive in the same frame still show the touch as Began in that frame; it reads Ended in the next.
//
// State lives in a service of the current Runtime: a new runtime starts with no fingers down.
// Without a runtime the queries read as "nothing" and injections are dropped.
//
// Coordinates are screen pixels with the origin at the bottom-left and y up (engine::Screen).
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// Who took a touch (or the wheel) before the world could see it.
enum class InputCapture { None, Panel, UI, Overlay };

/// A consumer that can take pointers: the UI, a full-screen overlay. Asked once per frame.
class InputCapturer {
public:
    virtual ~InputCapturer() = default;
    /// For each point (screen pixels), whether this consumer is under it. Called once per frame
    /// with every touch position, then the mouse position, in one call.
    virtual std::vector<bool> ClaimPoints(const std::vector<glm::vec2>& points) = 0;
};

/// One finger (or the mouse acting as one) during the current frame.
struct Touch {
    int fingerId = 0;               // small, stable while the finger is down; 0 for the first free slot
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    /// Who took this touch when it began; None means it is the world's (taps, food, camera).
    InputCapture capturedBy = InputCapture::None;
    /// Whether the UI is under the touch's current position, as this frame's routing found it.
    bool overUI = false;
    [[nodiscard]] bool Captured() const { return capturedBy != InputCapture::None; }
};

class Input {
public:
    /// Starts a frame: clears per-frame flags and advances touch phases. Call before the frame's events.
    static void NewFrame();
    /// Feeds one event of the frame, as the platform translated it.
    static void ProcessEvent(const InputEvent& event);

    /// Registers the UI (InputCapture::UI) or the overlay (InputCapture::Overlay) slot; nullptr
    /// empties it. The capturer must unregister before it dies.
    static void SetCapturer(InputCapture slot, InputCapturer* capturer);
    /// Routes the pointers now if events came in since the last routing; the Input phase of
    /// every frame routes anyway. Queries of the routed answer call this themselves.
    static void Route();
    /// Whether the pointer is taken: the first touch's capture, or with no touch whether the
    /// mouse is over a capturer. Camera orbiting ignores pointer movement then.
    [[nodiscard]] static bool PointerCaptured();
    /// Whether this frame's wheel notches were taken by the UI or the overlay under the mouse.
    [[nodiscard]] static bool ScrollCaptured();
    /// Whether the UI is under the mouse position, as this frame's routing found it.
    [[nodiscard]] static bool MouseOverUI();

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
    /// Key went down this frame with exactly these modifiers held at the press (Ctrl+Q, Shift+Tab,
    /// plain M: KeyMods::None). Read from the press itself, so a chord pressed and let go within
    /// one frame still counts; left and right modifiers are the same.
    [[nodiscard]] static bool GetKeyDown(Key key, KeyMods mods);
    /// Key is held.
    [[nodiscard]] static bool GetKey(Key key);
    /// Key went up this frame.
    [[nodiscard]] static bool GetKeyUp(Key key);
    /// Any key went down this frame (the player is there).
    [[nodiscard]] static bool AnyKeyDown();
    /// "LeftShift", "Escape", "Space", "A" / "a", "Alpha1" / "1", "F1"...; Key::None when unknown.
    [[nodiscard]] static Key KeyFromName(std::string_view name);
    /// The canonical name of a key ("LeftShift").
    [[nodiscard]] static std::string_view KeyName(Key key);

    /// "Mouse X" / "Mouse Y": pointer movement this frame in pixels x 0.1 (y up is positive);
    /// "Mouse ScrollWheel": wheel notches this frame x 0.1. Unknown names log an error and give 0.
    [[nodiscard]] static float GetAxis(std::string_view axisName);
    static constexpr float PointerAxisScale = 0.1f;
    /// Whether something read this frame's pointer movement ("Mouse X" / "Mouse Y") and found it
    /// non-zero: the pointer steers something (an orbiting camera), so moving it is playing, not
    /// passing over the window. The platform's pacing asks this after each frame.
    [[nodiscard]] static bool PointerMovementRead();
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
    /// A press that comes with modifiers the window system reported (not pressed as keys).
    static void InjectKeyDown(Key key, KeyMods mods);
    static void InjectKeyUp(Key key);
    /// Wheel notches (positive away from the user).
    static void InjectScroll(float notches);
    /// Ends every touch as Canceled (the app went to the background).
    static void CancelTouches();
    /// Runtime phase order of the routing: ahead of everything else in the Input phase.
    static constexpr int RouteOrder = -2000;
};

}  // namespace engine
