#include "engine/input/Input.h"

#include <SDL.h>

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
constexpr long long MouseSource = -1;  // touch source id of the mouse's own touch

struct TouchSlot {
    Touch touch;
    long long source = MouseSource;  // SDL finger id, or MouseSource
    bool pendingEnd = false;         // released in the frame it began; reads Ended next frame
};

struct State {
    unsigned generation = 0;
    std::vector<TouchSlot> touches;
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};
    std::array<bool, MouseButtons> held{}, down{}, up{};
    float scroll = 0.0f;
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyDown{}, keyUp{};
    std::optional<long long> mouseFinger;  // the real finger that drives the mouse
};

State& S() {
    static State state;
    // A new Runtime starts with a clean slate, so tests never see a previous test's fingers.
    if (state.generation != Runtime::Generation()) {
        state = State{};
        state.generation = Runtime::Generation();
    }
    return state;
}

size_t KeyIndex(Key key) { return static_cast<size_t>(key); }

TouchSlot* FindSlot(long long source) {
    for (auto& t : S().touches)
        if (t.source == source && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

int FreeFingerId() {
    for (int id = 0;; ++id)
        if (std::none_of(S().touches.begin(), S().touches.end(),
                         [id](const TouchSlot& t) { return t.touch.fingerId == id; }))
            return id;
}

void BeginTouch(long long source, glm::vec2 pos) {
    if (FindSlot(source)) return;  // a second press of the same source without a release
    TouchSlot slot;
    slot.source = source;
    slot.touch.fingerId = FreeFingerId();
    slot.touch.position = pos;
    slot.touch.phase = TouchPhase::Began;
    S().touches.push_back(slot);
}

void MoveTouch(long long source, glm::vec2 pos) {
    TouchSlot* slot = FindSlot(source);
    if (!slot || slot->pendingEnd) return;
    glm::vec2 delta = pos - slot->touch.position;
    if (delta == glm::vec2(0.0f)) return;
    slot->touch.deltaPosition += delta;
    slot->touch.position = pos;
    if (slot->touch.phase != TouchPhase::Began) slot->touch.phase = TouchPhase::Moved;
}

void EndTouch(long long source, glm::vec2 pos) {
    MoveTouch(source, pos);
    TouchSlot* slot = FindSlot(source);
    if (!slot) return;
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

void MouseUp(int button, glm::vec2 pos) {
    if (button < 0 || button >= MouseButtons) return;
    MouseMoveTo(pos);
    State& s = S();
    s.held[button] = false;
    s.up[button] = true;
}

// SDL reports window coordinates from the top-left; the engine works in drawable pixels from the
// bottom-left. Window and drawable sizes differ on high-density screens.
glm::vec2 FromWindow(Uint32 windowId, float x, float y) {
    float sx = 1.0f, sy = 1.0f;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(Screen::Width()) / static_cast<float>(ww);
            sy = static_cast<float>(Screen::Height()) / static_cast<float>(wh);
        }
    }
    return {x * sx, static_cast<float>(Screen::Height()) - y * sy};
}

glm::vec2 FromNormalised(float x, float y) {
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

int SdlButton(Uint8 button) {
    switch (button) {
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

Key KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(KeyIndex(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(KeyIndex(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(KeyIndex(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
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

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void SetKey(Key key, bool pressed) {
    if (key == Key::None || key == Key::Count) return;
    State& s = S();
    size_t i = KeyIndex(key);
    if (pressed) {
        if (!s.keyHeld[i]) s.keyDown[i] = true;  // auto-repeat is not a new press
        s.keyHeld[i] = true;
    } else {
        if (s.keyHeld[i]) s.keyUp[i] = true;
        s.keyHeld[i] = false;
    }
}

void FingerDown(long long finger, glm::vec2 pos) {
    bool first = FindSlot(MouseSource) == nullptr &&
                 std::none_of(S().touches.begin(), S().touches.end(), [](const TouchSlot& t) {
                     return t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled;
                 });
    BeginTouch(finger, pos);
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
    if (S().mouseFinger == finger) {
        MouseUp(0, pos);
        S().mouseFinger.reset();
    }
}

}  // namespace

void Input::NewFrame() {
    State& s = S();
    std::erase_if(s.touches, [](const TouchSlot& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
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
    s.down.fill(false);
    s.up.fill(false);
    s.scroll = 0.0f;
    s.keyDown.fill(false);
    s.keyUp.fill(false);
}

void Input::ProcessEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a finger event
            glm::vec2 pos =
                FromWindow(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            int button = SdlButton(e.button.button);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                MouseDown(button, pos);
                if (button == 0) BeginTouch(MouseSource, pos);
            } else {
                MouseUp(button, pos);
                if (button == 0) EndTouch(MouseSource, pos);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            glm::vec2 pos =
                FromWindow(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            MouseMoveTo(pos);
            MoveTouch(MouseSource, pos);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            float y = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            S().scroll += y;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of a mouse event
            glm::vec2 pos = FromNormalised(e.tfinger.x, e.tfinger.y);
            auto finger = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                FingerDown(finger, pos);
            else if (e.type == SDL_FINGERMOTION)
                FingerMove(finger, pos);
            else
                FingerUp(finger, pos);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            SetKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelTouches();
            break;
        default:
            break;
    }
}

void Input::Reset() {
    S() = State{};
    S().generation = Runtime::Generation();
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    ENGINE_ASSERT(index >= 0 && index < static_cast<int>(t.size()), "Input::GetTouch: index out of range");
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)].touch;
}

std::vector<Touch> Input::Touches() {
    std::vector<Touch> out;
    for (auto& t : S().touches) out.push_back(t.touch);
    return out;
}

glm::vec2 Input::MousePosition() { return S().mousePosition; }

bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < MouseButtons && S().down[b]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < MouseButtons && S().held[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < MouseButtons && S().up[b]; }
float Input::MouseScrollDelta() { return S().scroll; }

bool Input::GetKeyDown(Key key) { return key != Key::None && key < Key::Count && S().keyDown[KeyIndex(key)]; }
bool Input::GetKey(Key key) { return key != Key::None && key < Key::Count && S().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return key != Key::None && key < Key::Count && S().keyUp[KeyIndex(key)]; }

Key Input::KeyFromName(std::string_view name) {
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

float Input::GetAxis(std::string_view axisName) {
    if (axisName == "Mouse X") return S().mouseDelta.x * PointerAxisScale;
    if (axisName == "Mouse Y") return S().mouseDelta.y * PointerAxisScale;
    if (axisName == "Mouse ScrollWheel") return S().scroll * ScrollAxisScale;
    Log::Error("Input axis " + std::string(axisName) + " is not set up");
    return 0.0f;
}

void Input::InjectPointerDown(float x, float y) {
    MouseDown(0, {x, y});
    BeginTouch(MouseSource, {x, y});
}

void Input::InjectPointerMove(float x, float y) {
    MouseMoveTo({x, y});
    MoveTouch(MouseSource, {x, y});
}

void Input::InjectPointerUp(float x, float y) {
    MouseUp(0, {x, y});
    EndTouch(MouseSource, {x, y});
}

void Input::InjectKeyDown(Key key) { SetKey(key, true); }
void Input::InjectKeyUp(Key key) { SetKey(key, false); }
void Input::InjectScroll(float notches) { S().scroll += notches; }

void Input::CancelTouches() {
    State& s = S();
    for (auto& t : s.touches) {
        if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled) continue;
        t.touch.phase = TouchPhase::Canceled;
        t.pendingEnd = false;
    }
    for (int b = 0; b < MouseButtons; ++b)
        if (s.held[b]) MouseUp(b, s.mousePosition);
    s.mouseFinger.reset();
}

}  // namespace engine
