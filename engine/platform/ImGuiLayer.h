#pragma once
// The debug options panel on screen: an ImGui context fed with the platform's raw SDL events and
// drawn last in the frame, over the game. It lists the runtime's DebugPanel options by category
// and sort number, edits numbers within their range and runs operations as buttons. F12 opens
// and closes it.
//
// Input: as an SdlEventCapturer it takes a press that lands on the panel (and the drag and
// release that follow it), wheel turns over it, and keys while one of its fields is being typed
// into; everything else goes on to the game. F12 is the panel's only while the toggle key is
// on (a run with the panel asked for, or a testers' build): players' F12 is an ordinary key. Operations pressed on the
// panel are posted to the runtime, so they run at the frame's posted-calls phase like any other hand-over.
//
// Make it after the platform's GL context and drop it before the context goes; without a context
// (tests) the panel is laid out but not drawn.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/platform/SdlEventCapturer.h"

struct ImGuiContext;

namespace engine {

class ImGuiRenderer;
class Runtime;

class ImGuiLayer : public SdlEventCapturer {
public:
    ImGuiLayer();
    ~ImGuiLayer() override;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool CaptureEvent(const SDL_Event& event) override;
    /// Whether F12 opens and closes the panel (off by default).
    void SetToggleKeyEnabled(bool enabled) { _toggleKey = enabled; }

    /// Lays out this frame's panel (when the runtime's DebugPanel is open) for a drawable of
    /// `size` pixels and draws it when a GL context is current.
    void Frame(Runtime& runtime, glm::ivec2 size, float dt);

private:
    struct Rect {
        glm::vec2 min{0.0f}, max{0.0f};
    };
    void DrawPanel(Runtime& runtime);
    [[nodiscard]] bool OverPanel(glm::vec2 point) const;
    void UpdateMouse(glm::vec2 point);

    ImGuiContext* _context = nullptr;
    std::unique_ptr<ImGuiRenderer> _renderer;
    bool _rendererTried = false;
    std::vector<Rect> _windows;  // where the panel's windows were drawn last frame
    bool _pressOnPanel = false;
    bool _f12 = false;  // F12 was pressed since the last frame
    bool _toggleKey = false;
};

}  // namespace engine
