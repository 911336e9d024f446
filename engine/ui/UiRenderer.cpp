#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderSources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedShapeShader.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/UiTree.h"

namespace engine {

UiRenderer& UiRenderer::Current() { return Runtime::Current().Service<UiRenderer>(); }

namespace {
constexpr const char* ShapeProgram = "ui-shape";
}  // namespace

UiRenderer::UiRenderer(Runtime& runtime) {
    ShaderLibrary& library = ShaderLibrary::Get();
    if (!library.Find(ShapeProgram))
        library.Register({ShapeProgram, RoundedShapeShader::Vertex, RoundedShapeShader::Fragment});
    _render = runtime.AddFrameCallback(
        FramePhase::Render, [this] { RenderFrame(); }, RenderOrder);
}

UiRenderer::~UiRenderer() {
    // Objects of a context that is gone are not deleted (the device knows their generation). The
    // programs are the ShaderLibrary's.
    RenderDevice& device = RenderDevice::Current();
    device.Destroy(_quads);
    device.Destroy(_white);
    for (TextureHandle& t : _sides) device.Destroy(t);
}

bool UiRenderer::EnsureGpu() {
    RenderDevice& device = RenderDevice::Current();
    if (!device.HasContext()) return false;
    _program = ShaderLibrary::Get().Program(ShaderSources::Ui);  // an error is logged once
    _shapeProgram = {};                                          // asked for at the first rounded shape of the frame
    if (_program.Empty()) return false;
    if (device.IsLive(_quads)) return true;
    // First use, or a new context: the old handles mean nothing here.
    _quads = device.CreateGeometry();
    // Sampled like the text and images (bilinear, sides not powers of two): a quad without a texture
    // then draws with the same compiled code as one with, not with a variant of its own.
    std::array<uint8_t, 3 * 3 * 4> white;
    white.fill(255);
    const TextureLevel level{3, 3, white.data()};
    _white = device.UploadTexture({}, TextureDesc{TextureFilter::Bilinear, TextureWrap::Clamp}, &level, 1);
    const std::array<uint8_t, 2 * 3 * 4> clear{};
    const std::array<std::pair<int, int>, 3> sides{{{2, 3}, {3, 2}, {2, 2}}};
    for (size_t i = 0; i < sides.size(); ++i) {
        const TextureLevel side{sides[i].first, sides[i].second, clear.data()};
        _sides[i] = device.UploadTexture({}, TextureDesc{TextureFilter::Bilinear, TextureWrap::Clamp}, &side, 1);
    }
    _sidesAnnounced = false;
    return true;
}

bool UiRenderer::EnsureShapeProgram() {
    // Compiled on first use: a UI without rounded shapes never builds it. A failure is logged once
    // and shapes then draw as nothing.
    if (_shapeProgram.Empty()) _shapeProgram = ShaderLibrary::Get().Program(ShapeProgram);
    return !_shapeProgram.Empty();
}

void UiRenderer::RenderFrame() {
    auto elements = UiTree::Collect();
    if (elements.empty() || !EnsureGpu()) return;
    const bool shapeCompiled = ShaderLibrary::Get().IsCompiled(ShapeProgram);

    _list.Reset();
    _vertices.clear();
    _batchStart = 0;
    _batchTexture = {};
    _batchProgram = _program;
    _state = RenderState{};
    _state.blend = BlendFunc::Over;
    _clipped = false;
    _screenSet = false;
    _shapeScreenSet = false;
    _drawing = true;
    _list.Viewport(0, 0, Screen::Width(), Screen::Height());

    for (const UiElement& e : elements) {
        if (!e.graphic || e.alpha <= 0.0f || !e.graphic->IsActiveAndEnabled()) continue;
        SetClip(e.clipped, e.clip);
        if (_clipped && (_clip.width <= 0.0f || _clip.height <= 0.0f)) continue;
        e.graphic->Draw(*this, e.graphic->GetRectTransform().ScreenRect(), e.alpha);
    }
    if (!shapeCompiled && _shapeProgram.Empty()) WarmShapeProgram();
    Flush();
    if (!_sidesAnnounced) AnnounceTextureSides();
    _drawing = false;

    RenderDevice& device = RenderDevice::Current();
    device.UploadVertices(_quads, _vertices.data(), _vertices.size(), BufferUsage::Stream);
    device.Submit(_list);
}

void UiRenderer::SetClip(bool clipped, const Rect& clip) {
    bool same = clipped == _clipped && (!clipped || (clip.x == _clip.x && clip.y == _clip.y &&
                                                     clip.width == _clip.width && clip.height == _clip.height));
    if (same) return;
    // Waiting quads belong to the old clip and must be recorded before the scissor state changes.
    Flush();
    _clipped = clipped;
    _clip = clip;
    _state.scissor = clipped;
    if (!clipped) return;
    // Rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21,
    // a width of 11.
    auto x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    auto x1 = static_cast<int>(std::ceil(clip.XMax())), y1 = static_cast<int>(std::ceil(clip.YMax()));
    _state.scissorRect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void UiRenderer::DrawQuad(const Rect& r, glm::vec4 c, UiTexture* texture) {
    if (c.a <= 0.0f || r.width == 0.0f || r.height == 0.0f || !_drawing) return;
    UseProgram(_program, texture ? texture->GpuTexture() : _white);
    // Texture rows run from the top, so v = 0 is the quad's top edge.
    auto corner = [&](float x, float y, float u, float v) {
        Vertex vertex;
        vertex.position = {x, y, 0.0f};
        vertex.uv = {u, v};
        vertex.color = c;
        return vertex;
    };
    Vertex bl = corner(r.x, r.y, 0, 1), br = corner(r.XMax(), r.y, 1, 1);
    Vertex tl = corner(r.x, r.YMax(), 0, 0), tr = corner(r.XMax(), r.YMax(), 1, 0);
    // Two triangles that share the diagonal from bottom left to top right.
    _vertices.insert(_vertices.end(), {bl, br, tr, bl, tr, tl});
}

void UiRenderer::DrawRoundedRect(const Rect& r, glm::vec4 c, float radius, float softness, UiTexture* texture) {
    if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f || !_drawing || !EnsureShapeProgram()) return;
    UseProgram(_shapeProgram, texture ? texture->GpuTexture() : _white);
    const float half = 0.5f * std::max(softness, 1.0f) + 1.0f;  // the quad holds the whole fade
    const glm::vec2 centre{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    const glm::vec3 shape{0.5f * r.width, 0.5f * r.height,
                          std::clamp(radius, 0.0f, 0.5f * std::min(r.width, r.height))};
    auto corner = [&](float x, float y) {
        Vertex vertex;
        vertex.position = {x, y, softness};
        vertex.normal = shape;
        vertex.uv = glm::vec2(x, y) - centre;
        vertex.color = c;
        return vertex;
    };
    const float x0 = r.x - half, y0 = r.y - half, x1 = r.XMax() + half, y1 = r.YMax() + half;
    Vertex bl = corner(x0, y0), br = corner(x1, y0), tl = corner(x0, y1), tr = corner(x1, y1);
    _vertices.insert(_vertices.end(), {bl, br, tr, bl, tr, tl});
}

// A first UI frame without rounded shapes (the loading screen's) still draws one, transparent and
// off screen: the driver then compiles the shape program's draw beside this frame's other first
// draws (side by side, where the device can) instead of alone in the first frame that shows a
// rounded shape (the tank's first frame).
void UiRenderer::WarmShapeProgram() {
    if (!EnsureShapeProgram()) return;
    SetClip(false, {});
    UseProgram(_shapeProgram, _white);
    Vertex hidden;
    hidden.position = {-16.0f, -16.0f, 1.0f};
    hidden.normal = {1.0f, 1.0f, 0.0f};
    hidden.color = glm::vec4(0.0f);
    _vertices.insert(_vertices.end(), {hidden, hidden, hidden});
}

// A driver may compile a texture's draw apart for each of its sides that is a power of two, and
// a text or image of such a size can first show frames after the loading screen's (a 24 ms stall
// on a first run). The first UI frame names those three kinds in draws of nothing: the device may
// compile them beside that frame's other first draws; nothing is drawn.
void UiRenderer::AnnounceTextureSides() {
    _sidesAnnounced = true;
    RenderState state;
    state.blend = BlendFunc::Over;
    for (const TextureHandle& t : _sides) _list.Draw(state, _program, _quads, t, false, 0, 0);
}

// Must be called before a quad's vertices are added; otherwise they would fall into the previous
// batch and be drawn with its program and texture.
void UiRenderer::UseProgram(ProgramHandle program, TextureHandle texture) {
    if (program == _batchProgram && texture == _batchTexture) return;
    Flush();
    _batchProgram = program;
    _batchTexture = texture;
}

void UiRenderer::Flush() {
    const size_t count = _vertices.size() - _batchStart;
    if (count == 0) return;
    _list.Draw(_state, _batchProgram, _quads, _batchTexture, false, static_cast<int>(_batchStart),
               static_cast<int>(count));
    // Each program keeps its uniforms for the rest of the frame.
    bool& screenSet = _batchProgram == _program ? _screenSet : _shapeScreenSet;
    if (!screenSet) {
        _list.Set("uScreen", glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
        _list.Set("uTexture", 0);
        screenSet = true;
    }
    _batchStart = _vertices.size();
}

}  // namespace engine
