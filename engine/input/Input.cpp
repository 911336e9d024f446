/*
 * Turns the platform's event stream into a per-frame snapshot of touches, mouse, wheel and keys,
 * and decides who owns each pointer. NewFrame retires last frame's state, ProcessEvent applies
 * events through the small helpers below, and Route asks the capturers which points they claim.
 * All of it works on one State, kept in a service of the current runtime. Changes mark that state
 * dirty, and the queries that depend on ownership route again first if it is. Real fingers and the
 * left button feed both the touch list and the mouse, so each press updates two views that must
 * stay in step.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

constexpr int MouseButtons = 3;
// ProcessEvent moves a device finger with this same id to -2, so FindSlot cannot take a finger for
// the mouse.
constexpr long long MouseSource = -1;  // touch source id of the mouse's own touch

struct TouchSlot {
    Touch touch;
    long long source = MouseSource;  // the device's finger id, or MouseSource
    bool pendingEnd = false;         // released in the frame it began; reads Ended next frame
    bool routed = false;             // its owner was decided
};

// Two lifetimes are mixed here. NewFrame clears the deltas, the down and up flags, the wheel and
// the press modifiers, while the held flags, mouse position, driving finger and capturers last
// until an event or call changes them. A new per-frame field must also be reset in NewFrame.
struct State {
    std::vector<TouchSlot> touches;
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};
    bool movementRead = false;  // a non-zero "Mouse X" or "Mouse Y" was read this frame
    std::array<bool, MouseButtons> held{}, down{}, up{};
    float scroll = 0.0f;
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyDown{}, keyUp{};
    // The modifiers of each key's first press this frame.
    std::array<KeyMods, static_cast<size_t>(Key::Count)> keyDownMods{};
    std::optional<long long> mouseFinger;  // the real finger that drives the mouse
    // Routing.
    std::array<InputCapturer*, 4> capturers{};  // by InputCapture slot
    bool dirty = true;                          // events since the last routing
    bool mouseOverUI = false;
    bool mouseOverOverlay = false;
    InputCapture scrollCapture = InputCapture::None;
};

// The runtime's input service: the state plus the per-frame routing in the Input phase.
class InputService {
public:
    // The phase callback forces the routing even when no event came, because what lies under a
    // resting pointer can change. It captures this, so the service must stay at one address.
    explicit InputService(Runtime& runtime)
        : _route(runtime.AddFrameCallback(
              FramePhase::Input, [this] { Route(true); }, Input::RouteOrder)) {}
    State state;
    void Route(bool force);

private:
    Subscription _route;
};

State* TryS() {
    auto* service = Runtime::CurrentService<InputService>();
    return service ? &service->state : nullptr;
}

// Every mutation goes through here; with no runtime there is nothing to change, so a scratch
// state takes the write and is wiped.
State& S() {
    // The scratch state is wiped on each call, so without a runtime nothing written through one
    // S() call is seen by the next. Code that needs several fields together should keep the one
    // reference.
    if (State* s = TryS()) return *s;
    static State scratch;
    scratch = State{};
    return scratch;
}

size_t KeyIndex(Key key) { return static_cast<size_t>(key); }

// Finds the live touch of a source. Finished touches stay listed until the next NewFrame, so they
// are passed over; otherwise a new press could be matched to the old touch. The pointer goes into
// the vector and is invalid after a push_back.
TouchSlot* FindSlot(long long source) {
    for (auto& t : S().touches)
        if (t.source == source && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

// Gives the lowest id no listed touch has, finished ones included: with 0 and 2 in the list the
// answer is 1. An id is therefore not reused in the frame where its old touch still reads Ended.
int FreeFingerId() {
    for (int id = 0;; ++id)
        if (std::none_of(S().touches.begin(), S().touches.end(),
                         [id](const TouchSlot& t) { return t.touch.fingerId == id; }))
            return id;
}

void BeginTouch(long long source, glm::vec2 pos, bool captured = false) {
    if (FindSlot(source)) return;  // a second press of the same source without a release
    TouchSlot slot;
    slot.source = source;
    // Set before any routing, so Route finds the touch already owned and leaves it to the panel.
    if (captured) slot.touch.capturedBy = InputCapture::Panel;
    slot.touch.fingerId = FreeFingerId();
    slot.touch.position = pos;
    slot.touch.phase = TouchPhase::Began;
    S().touches.push_back(slot);
}

// Several moves in one frame add up: from x 100 to 105 and then 103 the delta is 5 - 2 = 3. Began
// is kept, since changing it to Moved would hide the press from code that looks for it.
void MoveTouch(long long source, glm::vec2 pos) {
    TouchSlot* slot = FindSlot(source);
    // A touch waiting to end has been released, so later moves of the same source must not drag
    // it.
    if (!slot || slot->pendingEnd) return;
    glm::vec2 delta = pos - slot->touch.position;
    if (delta == glm::vec2(0.0f)) return;
    slot->touch.deltaPosition += delta;
    slot->touch.position = pos;
    if (slot->touch.phase != TouchPhase::Began) slot->touch.phase = TouchPhase::Moved;
}

void EndTouch(long long source, glm::vec2 pos) {
    // The release position counts as a last move, so the final position and delta are right. This
    // must come before the phase changes, because FindSlot no longer returns an ended touch.
    MoveTouch(source, pos);
    TouchSlot* slot = FindSlot(source);
    if (!slot) return;
    // A tap inside one frame reads Began in that frame, Ended after the next NewFrame, and is gone
    // after the one following.
    if (slot->touch.phase == TouchPhase::Began)
        slot->pendingEnd = true;  // keep the Began visible for this frame
    else
        slot->touch.phase = TouchPhase::Ended;
}

void MouseMoveTo(glm::vec2 pos) {
    State& s = S();
    s.mouseDelta += pos - s.mousePosition;
    s.mousePosition = pos;
}

void MouseDown(int button, glm::vec2 pos) {
    if (button < 0 || button >= MouseButtons) return;
    MouseMoveTo(pos);
    State& s = S();
    s.held[button] = true;
    s.down[button] = true;
}

// The down flag is left alone, so a click that starts and finishes in one frame reads both down
// and up while held is already false.
void MouseUp(int button, glm::vec2 pos) {
    if (button < 0 || button >= MouseButtons) return;
    MouseMoveTo(pos);
    State& s = S();
    s.held[button] = false;
    s.up[button] = true;
}

// Indexed by the numeric value of Key, so the order must follow the enum exactly. Too many names
// do not compile, but too few leave empty names at the end without an error.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> KeyNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Escape",
    "Return",
    "Tab",
    "Backspace",
    "Delete",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
};

// The size test comes first because std::equal reads as many characters of b as a has. The casts
// keep negative char values out of tolower, where they are undefined.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The modifiers held right now by their own keys: what a scripted press (which carries none) goes with.
KeyMods HeldMods(const State& s) {
    auto held = [&](Key k) { return s.keyHeld[KeyIndex(k)]; };
    KeyMods mods = KeyMods::None;
    if (held(Key::LeftShift) || held(Key::RightShift)) mods = mods | KeyMods::Shift;
    if (held(Key::LeftControl) || held(Key::RightControl)) mods = mods | KeyMods::Control;
    if (held(Key::LeftAlt) || held(Key::RightAlt)) mods = mods | KeyMods::Alt;
    return mods;
}

// Turns presses and releases into edges. A release of a key that was not held gives no up edge.
void SetKey(Key key, bool pressed, KeyMods mods = KeyMods::None) {
    if (key == Key::None || key == Key::Count) return;
    State& s = S();
    size_t i = KeyIndex(key);
    if (pressed) {
        // Must run before keyDown and keyHeld are set, since it tests for the first press of the
        // frame. If M is pressed, released and pressed again in one frame, the first press's
        // modifiers stay. A modifier key's own press does not count itself through HeldMods.
        if (!s.keyHeld[i] && !s.keyDown[i]) s.keyDownMods[i] = mods | HeldMods(s);
        if (!s.keyHeld[i]) s.keyDown[i] = true;  // auto-repeat is not a new press
        s.keyHeld[i] = true;
    } else {
        if (s.keyHeld[i]) s.keyUp[i] = true;
        s.keyHeld[i] = false;
    }
}

void FingerDown(long long finger, glm::vec2 pos, bool captured) {
    // Worked out before BeginTouch, which would add this very finger to the list. A finger drives
    // the mouse only if no other touch is live, so a second finger does not take over when the
    // first lifts; the mouse then waits for a new lone finger.
    bool first = FindSlot(MouseSource) == nullptr &&
                 std::none_of(S().touches.begin(), S().touches.end(), [](const TouchSlot& t) {
                     return t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled;
                 });
    BeginTouch(finger, pos, captured);
    if (first) {
        S().mouseFinger = finger;
        MouseDown(0, pos);
    }
}

void FingerMove(long long finger, glm::vec2 pos) {
    MoveTouch(finger, pos);
    if (S().mouseFinger == finger) MouseMoveTo(pos);
}

void FingerUp(long long finger, glm::vec2 pos) {
    EndTouch(finger, pos);
    // Only the driving finger releases button 0. Any other finger just ends its own touch.
    if (S().mouseFinger == finger) {
        MouseUp(0, pos);
        S().mouseFinger.reset();
    }
}

}  // namespace

void Input::NewFrame() {
    State& s = S();
    // Old finished touches go before the loop below turns pending ends into Ended. In the other
    // order a quick tap would be removed before anyone read its end.
    std::erase_if(s.touches, [](const TouchSlot& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    // Owner and routed flag are not reset, so a touch keeps its capture for as long as it is down.
    for (auto& t : s.touches) {
        t.touch.deltaPosition = glm::vec2(0.0f);
        if (t.pendingEnd) {
            t.touch.phase = TouchPhase::Ended;
            t.pendingEnd = false;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }
    s.mouseDelta = glm::vec2(0.0f);
    s.movementRead = false;
    s.down.fill(false);
    s.up.fill(false);
    s.scroll = 0.0f;
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.keyDownMods.fill(KeyMods::None);
    s.scrollCapture = InputCapture::None;
    s.dirty = true;
}

void Input::ProcessEvent(const InputEvent& e) {
    using T = InputEvent::Type;
    const long long finger = e.finger == MouseSource ? MouseSource - 1 : e.finger;  // never the mouse's id
    switch (e.type) {
        case T::MouseDown:
            // A captured press still sets the button flags. The capture is recorded only on the
            // touch that button 0 begins, which is where PointerCaptured finds it; the other
            // buttons begin no touch.
            MouseDown(e.button, e.position);
            if (e.button == 0) BeginTouch(MouseSource, e.position, e.captured);
            break;
        case T::MouseUp:
            MouseUp(e.button, e.position);
            if (e.button == 0) EndTouch(MouseSource, e.position);
            break;
        case T::MouseMove:
            MouseMoveTo(e.position);
            MoveTouch(MouseSource, e.position);
            break;
        case T::TouchDown:
            FingerDown(finger, e.position, e.captured);
            break;
        case T::TouchMove:
            FingerMove(finger, e.position);
            break;
        case T::TouchUp:
            FingerUp(finger, e.position);
            break;
        case T::Scroll:
            // Notches add up over the frame. Those the panel took are dropped here and never reach
            // the game.
            if (!e.captured) S().scroll += e.amount;
            break;
        case T::KeyDown:
        case T::KeyUp:
            // A key typed into the debug panel is not also a game key; its release still lands,
            // so a key held before the panel took focus does not stick.
            if (!e.captured || e.type == T::KeyUp) SetKey(e.key, e.type == T::KeyDown, e.mods);
            break;
        case T::CancelTouches:
            CancelTouches();
            break;
    }
    S().dirty = true;
}

void Input::SetCapturer(InputCapture slot, InputCapturer* capturer) {
    ENGINE_ASSERT(slot == InputCapture::UI || slot == InputCapture::Overlay,
                  "Input::SetCapturer: only the UI and the overlay slots take capturers");
    // Repeats the slot test so that a wrong slot is ignored even if the assert lets execution go
    // on.
    if (!Runtime::HasCurrent() || (slot != InputCapture::UI && slot != InputCapture::Overlay)) return;
    // Clearing never makes the service: it may run while the runtime's services are going away.
    InputService* service =
        capturer ? &Runtime::Current().Service<InputService>() : Runtime::Current().FindService<InputService>();
    if (!service) return;
    service->state.capturers[static_cast<size_t>(slot)] = capturer;
    // Makes the next query route again, so the answer reflects the capturer that was just set or
    // removed.
    service->state.dirty = true;
}

// Asks each capturer once about all points, then hands out ownership. The UI is tried before the
// overlay, so a point both claim is the UI's.
void InputService::Route(bool force) {
    State& s = state;
    if (!force && !s.dirty) return;
    // Cleared before the capturers are asked: an input query made inside ClaimPoints then finds
    // nothing to route and returns, instead of recursing.
    s.dirty = false;
    std::vector<glm::vec2> points;
    points.reserve(s.touches.size() + 1);
    for (auto& t : s.touches) points.push_back(t.touch.position);
    // The mouse goes last, after the touches, so that index i matches touch i and back() is the
    // mouse. The list is therefore never empty.
    points.push_back(s.mousePosition);
    auto ask = [&](InputCapture slot) {
        InputCapturer* c = s.capturers[static_cast<size_t>(slot)];
        std::vector<bool> claims = c ? c->ClaimPoints(points) : std::vector<bool>{};
        // An empty slot or a short answer is filled up with false. With two touches there are
        // three points, and a capturer that returns one value gets two more, so the indexing below
        // stays in range.
        claims.resize(points.size(), false);
        return claims;
    };
    const std::vector<bool> ui = ask(InputCapture::UI);
    const std::vector<bool> overlay = ask(InputCapture::Overlay);
    for (size_t i = 0; i < s.touches.size(); ++i) {
        TouchSlot& slot = s.touches[i];
        // Refreshed at each routing, unlike the owner, so it follows the finger as it moves.
        slot.touch.overUI = ui[i];
        // The owner is settled when the touch is first seen: a drag from the water over a panel
        // stays the world's, and one from a button onto the water stays the UI's.
        if (slot.routed) continue;
        slot.routed = true;
        if (slot.touch.Captured()) continue;  // the debug panel took it
        if (ui[i])
            slot.touch.capturedBy = InputCapture::UI;
        else if (overlay[i])
            slot.touch.capturedBy = InputCapture::Overlay;
    }
    s.mouseOverUI = ui.back();
    s.mouseOverOverlay = overlay.back();
    // Recomputed from the current mouse position, and left at None while no notches have come in
    // this frame.
    s.scrollCapture = InputCapture::None;
    if (s.scroll != 0.0f) {
        if (s.mouseOverUI)
            s.scrollCapture = InputCapture::UI;
        else if (s.mouseOverOverlay)
            s.scrollCapture = InputCapture::Overlay;
    }
}

void Input::Route() {
    if (auto* service = Runtime::CurrentService<InputService>()) service->Route(false);
}

bool Input::PointerCaptured() {
    Route();
    State* s = TryS();
    if (!s) return false;
    // The front touch is the oldest one listed, and it still answers during the frame in which it
    // reads Ended, so the release of a captured drag does not fall through to the world.
    if (!s->touches.empty()) return s->touches.front().touch.Captured();
    return s->mouseOverUI || s->mouseOverOverlay;
}

bool Input::ScrollCaptured() {
    Route();
    State* s = TryS();
    return s && s->scrollCapture != InputCapture::None;
}

bool Input::MouseOverUI() {
    Route();
    State* s = TryS();
    return s && s->mouseOverUI;
}

// Needs no routing first: routing marks touches but neither adds nor removes any.
int Input::TouchCount() {
    State* s = TryS();
    return s ? static_cast<int>(s->touches.size()) : 0;
}

Touch Input::GetTouch(int index) {
    Route();
    // Gives the reference below something empty to bind to when there is no service.
    static std::vector<TouchSlot> none;
    State* s = TryS();
    auto& t = s ? s->touches : none;
    ENGINE_ASSERT(index >= 0 && index < static_cast<int>(t.size()), "Input::GetTouch: index out of range");
    // The default touch reads as Began at (0, 0) with id 0, so callers must keep the index below
    // TouchCount.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)].touch;
}

std::vector<Touch> Input::Touches() {
    Route();
    std::vector<Touch> out;
    if (State* s = TryS())
        for (auto& t : s->touches) out.push_back(t.touch);
    return out;
}

glm::vec2 Input::MousePosition() { return S().mousePosition; }

bool Input::PointerMovementRead() {
    const State* s = TryS();
    return s && s->movementRead;
}

bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < MouseButtons && S().down[b]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < MouseButtons && S().held[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < MouseButtons && S().up[b]; }
float Input::MouseScrollDelta() { return S().scroll; }

// The range test runs before the lookup, so None, Count and larger values give false without
// touching the array.
bool Input::GetKeyDown(Key key) { return key != Key::None && key < Key::Count && S().keyDown[KeyIndex(key)]; }
bool Input::AnyKeyDown() {
    const auto& down = S().keyDown;
    return std::any_of(down.begin(), down.end(), [](bool d) { return d; });
}

bool Input::GetKeyDown(Key key, KeyMods mods) {
    if (!GetKeyDown(key)) return false;
    return S().keyDownMods[KeyIndex(key)] == mods;
}
bool Input::GetKey(Key key) { return key != Key::None && key < Key::Count && S().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return key != Key::None && key < Key::Count && S().keyUp[KeyIndex(key)]; }

Key Input::KeyFromName(std::string_view name) {
    // A single digit is an offset from Alpha0: "3" is index 27 + 3 = 30, the place of "Alpha3" in
    // the table. The search below starts at 1 because None is already the answer for no match.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return static_cast<Key>(KeyIndex(Key::Alpha0) + static_cast<size_t>(name[0] - '0'));
    for (size_t i = 1; i < KeyNames.size(); ++i)
        if (EqualsIgnoreCase(KeyNames[i], name)) return static_cast<Key>(i);
    return Key::None;
}

std::string_view Input::KeyName(Key key) {
    size_t i = KeyIndex(key);
    return i < KeyNames.size() ? KeyNames[i] : "None";
}

// Reading uses nothing up, so several callers in a frame get the same value: 25 pixels of movement
// give 2.5 each time.
float Input::GetAxis(std::string_view axisName) {
    if (axisName == "Mouse X" || axisName == "Mouse Y") {
        State& s = S();
        const float moved = axisName == "Mouse X" ? s.mouseDelta.x : s.mouseDelta.y;
        // Only real movement counts as read, so polling the axis with a resting pointer leaves
        // PointerMovementRead false. The wheel axis does not set it.
        if (moved != 0.0f) s.movementRead = true;
        return moved * PointerAxisScale;
    }
    if (axisName == "Mouse ScrollWheel") return S().scroll * ScrollAxisScale;
    Log::Error("Input axis " + std::string(axisName) + " is not set up");
    return 0.0f;
}

namespace {
// Sends scripted input down the same path as real events. Fields not passed here, such as the
// button and the captured flag, keep InputEvent's defaults.
void Feed(InputEvent::Type type, glm::vec2 position = {}, float amount = 0.0f, Key key = Key::None) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.amount = amount;
    e.key = key;
    Input::ProcessEvent(e);
}
}  // namespace

void Input::InjectPointerDown(float x, float y) { Feed(InputEvent::Type::MouseDown, {x, y}); }
void Input::InjectPointerMove(float x, float y) { Feed(InputEvent::Type::MouseMove, {x, y}); }
void Input::InjectPointerUp(float x, float y) { Feed(InputEvent::Type::MouseUp, {x, y}); }
void Input::InjectKeyDown(Key key) { Feed(InputEvent::Type::KeyDown, {}, 0.0f, key); }
void Input::InjectKeyDown(Key key, KeyMods mods) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    e.mods = mods;
    Input::ProcessEvent(e);
}
void Input::InjectKeyUp(Key key) { Feed(InputEvent::Type::KeyUp, {}, 0.0f, key); }
void Input::InjectScroll(float notches) { Feed(InputEvent::Type::Scroll, {}, notches); }

// Touches that already finished keep their phase. The canceled ones stay readable until the next
// NewFrame removes them. Held keys are not released.
void Input::CancelTouches() {
    State& s = S();
    for (auto& t : s.touches) {
        if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled) continue;
        t.touch.phase = TouchPhase::Canceled;
        t.pendingEnd = false;
    }
    // Released at the current position, so no movement is added, and the up flags are set for code
    // that waits for a release.
    for (int b = 0; b < MouseButtons; ++b)
        if (s.held[b]) MouseUp(b, s.mousePosition);
    // A late move or release of that finger then no longer reaches the mouse, and FindSlot ignores
    // its canceled touch as well.
    s.mouseFinger.reset();
}

}  // namespace engine
