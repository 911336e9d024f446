#pragma once
// The UI pass: after the 3D pass (Render phase, order UiRenderer::RenderOrder), draws every root
// canvas into whatever framebuffer is bound, as textured, tinted quads with straight alpha
// blending. Quads are batched while the texture and the clip stay the same; scroll views clip
// with glScissor. Depth test and face culling are off during the pass and restored after it.
// Without a current GL context (headless logic tests) the pass does nothing.
// Shaders are GLES 3.0 compatible; the #version line is chosen for the context.
#include <glm/glm.hpp>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "engine/ui/Rect.h"

namespace engine {

class UiTexture;

class UiRenderer {
public:
    static constexpr int RenderOrder = 100;

    /// This runtime's UI pass, made on first use. Needs a live Runtime.
    static UiRenderer& Current();
    /// An identity of the current GL context, or nullptr when none is current.
    static const void* CurrentContext();

    /// Draws all canvases now (the Render phase calls it); does nothing without a GL context.
    void RenderFrame();
    /// Queues a quad in screen pixels; texture nullptr draws the plain colour. During RenderFrame only.
    void DrawQuad(const Rect& rect, glm::vec4 color, UiTexture* texture);

    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    bool EnsureGl();
    void ReleaseGl();
    void SetClip(bool clipped, const Rect& clip);
    void Flush();

    Subscription _render;
    const void* _context = nullptr;
    unsigned _program = 0, _vao = 0, _vbo = 0, _white = 0;
    int _screenLocation = -1;
    std::vector<Vertex> _vertices;
    unsigned _batchTexture = 0;
    bool _clipped = false;
    Rect _clip;
};

}  // namespace engine
