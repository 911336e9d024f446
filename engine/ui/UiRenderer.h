#pragma once
// The UI pass: after the 3D pass (Render phase, order UiRenderer::RenderOrder), draws every root
// canvas into whatever framebuffer is bound, as textured, tinted quads and signed-distance rounded shapes with straight
// alpha blending. Quads are batched while the program, the texture and the clip stay the same; scroll views clip with a
// scissor rectangle. Depth test and face culling are off during the pass. The frame becomes one DrawList submitted to
// the render device, in the same vertex layout as the 3D pass. Without a current GL context (headless logic tests) the
// pass does nothing.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Rect.h"

namespace engine {

class Runtime;
class UiTexture;

class UiRenderer {
public:
    static constexpr int RenderOrder = 100;

    /// This runtime's UI pass (a service of the runtime), made on first use. Needs a live Runtime.
    static UiRenderer& Current();

    /// Draws all canvases now (the Render phase calls it); does nothing without a GL context.
    void RenderFrame();
    /// Queues a quad in screen pixels; texture nullptr draws the plain colour. During RenderFrame only.
    void DrawQuad(const Rect& rect, glm::vec4 color, UiTexture* texture);
    /// Queues a rounded rectangle filling rect (screen pixels) with a corner radius; its edge fades
    /// out over `softness` pixels centred on the outline (1 anti-aliases, more blurs, as shadows do).
    /// A texture is stretched over the rect and tinted by the colour; nullptr fills with the colour.
    /// During RenderFrame only.
    void DrawRoundedRect(const Rect& rect, glm::vec4 color, float radius, float softness, UiTexture* texture = nullptr);

    explicit UiRenderer(Runtime& runtime);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

private:
    bool EnsureGpu();
    bool EnsureShapeProgram();
    void WarmShapeProgram();
    void AnnounceTextureSides();
    void SetClip(bool clipped, const Rect& clip);
    void Flush();
    void UseProgram(ProgramHandle program, TextureHandle texture);

    Subscription _render;
    ProgramHandle _program;
    ProgramHandle _shapeProgram;
    GeometryHandle _quads;
    TextureHandle _white;
    // Tiny textures with a power-of-two width, height or both (see AnnounceTextureSides)
    std::array<TextureHandle, 3> _sides;
    bool _sidesAnnounced = false;
    DrawList _list;
    std::vector<Vertex> _vertices;
    size_t _batchStart = 0;  // first vertex of the batch being collected
    TextureHandle _batchTexture;
    ProgramHandle _batchProgram;
    RenderState _state;
    bool _drawing = false;
    bool _screenSet = false;
    bool _shapeScreenSet = false;
    bool _clipped = false;
    Rect _clip;
};

}  // namespace engine
