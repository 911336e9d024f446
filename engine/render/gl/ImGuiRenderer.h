#pragma once
// Draws the debug panel's ImGui draw data straight through OpenGL, into the bound framebuffer,
// after the frame's own passes. It saves and restores nothing: GlDevice sets all the state it
// relies on at every Submit (see GlDevice.h), and this leaves the framebuffer, pixel-buffer
// bindings, depth range and polygon mode alone, as that contract asks.
//
// The objects belong to the context current at Init; call Shutdown while it is still current.
struct ImDrawData;

namespace engine {

class ImGuiRenderer {
public:
    ImGuiRenderer() = default;
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    /// Makes the program, buffers and the font texture of the current ImGui context; false (and
    /// an error line) when the shaders do not build or there is no GL context.
    bool Init();
    void Shutdown();
    [[nodiscard]] bool IsReady() const { return _program != 0; }

    /// Draws the lists; the framebuffer is drawData's display size in pixels.
    void Draw(const ImDrawData& drawData);

private:
    unsigned _program = 0;
    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _ebo = 0;
    unsigned _font = 0;
    int _projection = -1;
    int _sampler = -1;
};

}  // namespace engine
