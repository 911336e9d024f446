#pragma once
// Draws the debug panel's ImGui draw data after the frame's own passes, into the window's
// framebuffer: each frame's lists become one DrawList of the UI program's quads (straight alpha
// over, scissored to each command's clip) submitted to the current RenderDevice, like every other
// pass. The vertices are taken into the engine's vertex layout in window pixels from the bottom.
//
// The objects belong to the context current at Init; call Shutdown while it is still current.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

struct ImDrawData;

namespace engine {

class ImGuiRenderer {
public:
    ImGuiRenderer() = default;
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    /// Makes the buffers and the font texture of the current ImGui context; false (and an error
    /// line) when there is no context or the UI program does not build.
    bool Init();
    void Shutdown();
    [[nodiscard]] bool IsReady() const { return !_geometry.Empty(); }

    /// Draws the lists; the framebuffer is drawData's display size in pixels.
    void Draw(const ImDrawData& drawData);

private:
    GeometryHandle _geometry;
    TextureHandle _font;
    DrawList _list;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace engine
