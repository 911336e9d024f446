/*
 * Feeds SDL events into an ImGui context of its own and, once a frame, lays out the debug panel
 * from them and draws it. CaptureEvent runs between frames: it stores the input and answers
 * whether the panel keeps the event. Its hit test uses the window rectangles recorded by the last
 * Frame, so nothing counts as on the panel before the first layout. The press decides who owns a
 * gesture, and _pressOnPanel carries that answer to the moves and the release. Edits reach the
 * DebugPanel during layout, while button presses are posted to the runtime.
 */
#include "engine/platform/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/DebugPanel.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/render/ImGuiRenderer.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// Makes the layer's context current for a call and puts the previous one back, so that two
// layers (tests) do not see each other's state.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(_previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* _previous;
};

// KeyMap holds indices into KeysDown, which CaptureEvent fills by SDL scancode, so these entries
// must be scancodes and not keycodes.
void MapKeys(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
}

}  // namespace

ImGuiLayer::ImGuiLayer() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel's layout is not worth a file in the player's folder
    io.LogFilename = nullptr;
    io.BackendPlatformName = "ondelle_sdl";
    io.BackendRendererName = "ondelle_device";
    // Lets ImGui split large meshes by a vertex offset in each draw command; the renderer has to
    // apply that offset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    MapKeys(io);
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // built now, so a frame can be laid out without GL
    ImGui::StyleColorsDark();
    // Scales paddings and spacings but not the text, which is why the font gets the same factor
    // separately below.
    ImGui::GetStyle().ScaleAllSizes(1.5f);
    io.FontGlobalScale = 1.5f;  // the window is a phone screen: the default font is tiny on it
    ImGui::SetCurrentContext(previous);
}

ImGuiLayer::~ImGuiLayer() {
    {
        // The renderer is shut down with this layer's context current. The inner block then puts
        // the previous context back before this one is destroyed.
        ContextScope scope(_context);
        if (_renderer) _renderer->Shutdown();
        _renderer.reset();
    }
    ImGui::DestroyContext(_context);
}

bool ImGuiLayer::OverPanel(glm::vec2 p) const {
    // The right and bottom edges are outside: a window at x 8 that is 460 wide takes 8 up to, but
    // not including, 468.
    return std::any_of(_windows.begin(), _windows.end(), [p](const Rect& r) {
        return p.x >= r.min.x && p.x < r.max.x && p.y >= r.min.y && p.y < r.max.y;
    });
}

void ImGuiLayer::UpdateMouse(glm::vec2 p) { ImGui::GetIO().MousePos = ImVec2(p.x, p.y); }

bool ImGuiLayer::CaptureEvent(const SDL_Event& e) {
    ContextScope scope(_context);
    ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            // SDL also sends touches as mouse events. The finger cases below update ImGui for
            // those, so here only the owner is reported and no state changes.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return _pressOnPanel;
            UpdateMouse({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            return _pressOnPanel;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const glm::vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The press is tested afresh, so the answer does not depend on the finger event having
            // been handled; clearing the flag on release is left to that event.
            if (e.button.which == SDL_TOUCH_MOUSEID) return down ? OverPanel(p) : _pressOnPanel;
            UpdateMouse(p);
            const int index = SdlEventTranslator::MouseButton(e.button.button);
            if (index >= 0) io.MouseDown[index] = down;
            if (down) {
                _pressOnPanel = OverPanel(p);
                return _pressOnPanel;
            }
            // The release goes to whoever got the press, even if the pointer has since left or
            // entered the panel.
            const bool captured = _pressOnPanel;
            _pressOnPanel = false;
            return captured;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // the mouse events above carry it
            // Finger positions are fractions of the window: 0.5 on a display 400 wide becomes 200.
            // DisplaySize is the one set by the last Frame.
            const glm::vec2 p{e.tfinger.x * io.DisplaySize.x, e.tfinger.y * io.DisplaySize.y};
            UpdateMouse(p);
            if (e.type == SDL_FINGERDOWN) {
                io.MouseDown[0] = true;
                _pressOnPanel = OverPanel(p);
                return _pressOnPanel;
            }
            if (e.type == SDL_FINGERMOTION) return _pressOnPanel;
            io.MouseDown[0] = false;
            const bool captured = _pressOnPanel;
            _pressOnPanel = false;
            return captured;
        }
        case SDL_MOUSEWHEEL: {
            // The last known pointer position decides who gets the wheel. Turns are added up
            // because several can arrive before the next frame uses them.
            if (!OverPanel({io.MousePos.x, io.MousePos.y})) return false;
            io.MouseWheel += static_cast<float>(e.wheel.y);
            io.MouseWheelH += static_cast<float>(e.wheel.x);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (e.key.keysym.sym == SDLK_F12 && _toggleKey) {
                // Only noted here, since the panel is reached through the runtime that Frame
                // receives. Repeats do not toggle again, and the release is swallowed too, so the
                // game sees neither half of the key.
                if (down && !e.key.repeat) _f12 = true;
                return true;
            }
            const int code = e.key.keysym.scancode;
            // Recorded even when the game gets the key as well, so a release is not missed and no
            // key stays down in ImGui.
            if (code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) io.KeysDown[code] = down;
            const SDL_Keymod mod = SDL_GetModState();
            io.KeyShift = (mod & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mod & KMOD_CTRL) != 0;
            io.KeyAlt = (mod & KMOD_ALT) != 0;
            // ImGui works this out in NewFrame, so a field that has just been clicked claims keys
            // only from the next frame on.
            return io.WantCaptureKeyboard;
        }
        case SDL_TEXTINPUT:
            if (!io.WantTextInput) return false;
            io.AddInputCharactersUTF8(e.text.text);
            return true;
        default:
            return false;
    }
}

void ImGuiLayer::Frame(Runtime& runtime, glm::ivec2 size, float dt) {
    ContextScope scope(_context);
    DebugPanel& panel = runtime.Service<DebugPanel>();
    if (_f12) {
        panel.Toggle();
        _f12 = false;
    }
    ImGuiIO& io = ImGui::GetIO();
    // At least 1, so the scale below never divides by zero.
    glm::vec2 points{static_cast<float>(std::max(size.x, 1)), static_cast<float>(std::max(size.y, 1))};
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Window units match the mouse events: a 400x600 window with an 800x1200 drawable gives
        // that display size and a scale of 2.
        if (w > 0 && h > 0) points = {static_cast<float>(w), static_cast<float>(h)};
    }
    io.DisplaySize = ImVec2(points.x, points.y);
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(size.x) / points.x, static_cast<float>(size.y) / points.y);
    // ImGui needs a positive time step, so a zero or negative one is replaced by a sixtieth of a
    // second.
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;

    // Runs with the panel closed too, so that queued input is used up and the capture flags stay
    // current. Clearing the rectangles then lets presses through where the panel used to be.
    ImGui::NewFrame();
    _windows.clear();
    if (panel.IsOpen()) DrawPanel(runtime);
    ImGui::Render();

    // Returns before the attempt is marked, so a context that appears later still gets a renderer.
    // A failed Init, in contrast, is not tried again.
    if (!RenderDevice::Current().HasContext()) return;
    if (!_rendererTried) {
        _rendererTried = true;
        _renderer = std::make_unique<ImGuiRenderer>();
        if (!_renderer->Init()) _renderer.reset();
    }
    if (_renderer) _renderer->Draw(*ImGui::GetDrawData());
}

void ImGuiLayer::DrawPanel(Runtime& runtime) {
    DebugPanel& panel = runtime.Service<DebugPanel>();
    // The top part of the screen, so that the dialogs the options open (centred) stay in view.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    // On a 400x800 display this gives 384x320. It applies only on first use, so later moves and
    // resizes by the user are kept.
    ImGui::SetNextWindowSize(ImVec2(std::min(display.x - 16.0f, 460.0f), std::max(display.y * 0.4f, 160.0f)),
                             ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Debug Options", &open)) {
        const std::string* category = nullptr;
        bool shown = false;
        for (const DebugOption* option : panel.SortedOptions()) {
            // A header starts wherever the category changes, which relies on SortedOptions keeping
            // a category's options together. A collapsed header skips its options until the next
            // change.
            if (!category || option->category != *category) {
                category = &option->category;
                shown = ImGui::CollapsingHeader(category->c_str(), ImGuiTreeNodeFlags_DefaultOpen);
            }
            if (!shown) continue;
            ImGui::PushID(option->name.c_str());
            if (option->IsNumber()) {
                int value = option->get();
                // Edits a local copy; the panel is told only when the value changes. The last
                // argument is the step with Ctrl held: 50 for a step of 5.
                if (ImGui::InputInt(option->name.c_str(), &value, option->step, option->step * 10))
                    panel.SetNumber(option->name, value);
            } else if (ImGui::Button(option->name.c_str())) {
                // The call runs after this layout, so it copies the name and looks the panel up
                // again instead of holding on to the option or the service.
                runtime.Post([&runtime, name = option->name] {
                    if (DebugPanel* p = runtime.FindService<DebugPanel>()) p->Press(name);
                });
            }
            ImGui::PopID();
        }
    }
    // Must be read before End, while this window is still the current one. A collapsed window is
    // recorded too, at its reduced size.
    const ImVec2 pos = ImGui::GetWindowPos(), extent = ImGui::GetWindowSize();
    _windows.push_back({{pos.x, pos.y}, {pos.x + extent.x, pos.y + extent.y}});
    // ImGui requires End even when Begin returned false. The close button only clears the local
    // flag, so the panel is gone from the next frame.
    ImGui::End();
    if (!open) panel.SetOpen(false);
}

}  // namespace engine
