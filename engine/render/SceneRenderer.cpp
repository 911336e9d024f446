/*
 * Turns the enabled cameras, lights and renderers into one draw list and submits it once a frame.
 * For each camera, in depth order, BuildCamera gathers the lights, sorts the items and appends
 * opaque draws, sky, then blended draws. Particle quads of all views collect in one vertex array
 * that Submit uploads before the list runs, so list and array must be reset together. The view
 * matrix, fog and program cache are members rewritten by BuildCamera, so the Draw methods are
 * valid only inside it. Until Init succeeds, the render calls return without drawing.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureRender.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderSources.h"

namespace engine {

struct SceneRenderer::DrawItem {
    const Renderer* renderer;
    const Material* material;
    int queue;
    float distance;
};

// Lights of one view, packed as the shader's arrays take them. Only entries below each count are
// filled, so readers must stop there. The w parts carry range and cone cosines.
struct SceneRenderer::LightSet {
    int dirCount = 0, pointCount = 0, spotCount = 0;
    glm::vec3 dirDirection[Light::MaxDirectional];
    glm::vec3 dirColor[Light::MaxDirectional];
    glm::vec4 pointPosRange[Light::MaxPoint];
    glm::vec3 pointColor[Light::MaxPoint];
    glm::vec4 spotPosRange[Light::MaxSpot];
    glm::vec4 spotDirCos[Light::MaxSpot];
    glm::vec4 spotColorInner[Light::MaxSpot];
};

namespace {

// The mask has 32 bits, so layer 3 is tested against bit value 8. A layer outside 0..31 has no
// bit, and shifting by it would be undefined; such objects are shown to every camera.
bool Visible(const Component& c, const Camera& camera) {
    int layer = c.GetGameObject().Layer();
    return layer < 0 || layer >= 32 || (camera.CullingMask() & (1u << layer));
}

glm::vec4 UvTransform(const Material& m) {
    return {m.TextureScale().x, m.TextureScale().y, m.TextureOffset().x, m.TextureOffset().y};
}

TextureHandle TextureOf(const Material& m) {
    return (m.MainTexture() ? *m.MainTexture() : *Texture2D::White()).GpuTexture();
}

// Blended surfaces are depth-tested but write no depth, so they do not hide blended ones drawn
// later, unless the program asks for it through writesDepthWhenBlended. A null program means no
// such request.
RenderState StateOf(const Material& m, const ShaderProgramInfo* program) {
    RenderState s;
    s.blend = m.Blend() == BlendMode::Opaque     ? BlendFunc::Off
              : m.Blend() == BlendMode::Additive ? BlendFunc::Additive
                                                 : BlendFunc::Alpha;
    s.depthTest = true;
    s.depthWrite = !m.IsTransparent() || (program && program->desc.writesDepthWhenBlended);
    s.cullBack = !m.DoubleSided();
    return s;
}

// The lights that fit the shader: brightest directional ones, nearest point and spot lights.
template <class Fill>
void TakeLights(LightType type, int max, const glm::vec3& eye, Fill fill) {
    // The indices given to fill are dense from 0, so a caller that stores i + 1 ends up with the
    // number of lights taken. The sorts are stable, so lights that compare equal keep their listed
    // order.
    std::vector<const Light*> found;
    for (const Light* l : Light::All())
        if (l->Type() == type && l->Intensity() > 0.0f) found.push_back(l);
    if (type == LightType::Directional)
        std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->Intensity() > b->Intensity(); });
    else
        std::stable_sort(found.begin(), found.end(), [&](auto* a, auto* b) {
            return glm::distance(a->GetTransform().Position(), eye) < glm::distance(b->GetTransform().Position(), eye);
        });
    for (size_t i = 0; i < found.size() && static_cast<int>(i) < max; ++i) fill(static_cast<int>(i), *found[i]);
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

namespace {
SceneRenderer* g_current = nullptr;
}  // namespace

SceneRenderer* SceneRenderer::Current() { return g_current; }

// Clears g_current only if it still points here: a renderer initialised later has taken the slot.
// Without a context the current device just empties the handles.
SceneRenderer::~SceneRenderer() {
    if (g_current == this) g_current = nullptr;
    RenderDevice& device = RenderDevice::Current();
    device.Destroy(_empty);
    device.Destroy(_particles);
}

// _ready is set last, so after an early return the render calls stay no-ops. A second renderer
// that gets this far replaces the first as Current().
std::optional<std::string> SceneRenderer::Init() {
    if (!RenderDevice::Current().HasContext()) return std::string("no graphics context is current");
    RenderDevice& device = RenderDevice::Current();
    if (auto postError = _post.Init()) return postError;
    _empty = device.CreateGeometry(false);
    _particles = device.CreateGeometry();
    _ready = true;
    g_current = this;
    CheckErrors("initialisation");
    return std::nullopt;
}

Subscription SceneRenderer::Attach(Runtime& runtime, int order) {
    return runtime.AddFrameCallback(
        FramePhase::Render, [this] { RenderFrame(); }, order);
}

void SceneRenderer::RenderFrame() {
    _stats = {};
    if (!_ready || !RenderDevice::Current().HasContext()) return;
    std::vector<const Camera*> cameras(Camera::AllCameras().begin(), Camera::AllCameras().end());
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->Depth() < b->Depth(); });
    _list.Reset();
    _particleVertices.clear();
    const PostProcessSettings post = RenderSettings::PostProcess();
    // Begin runs only if the effect is on and a camera exists. When hdr is false the viewport must
    // be set here and End must be skipped.
    const bool hdr = post.enabled && !cameras.empty() && _post.Begin(_list, Screen::Width(), Screen::Height(), post);
    if (!hdr) _list.Viewport(0, 0, Screen::Width(), Screen::Height());
    if (cameras.empty()) _list.Clear(true, {0, 0, 0, 1}, true);
    for (const Camera* camera : cameras) BuildCamera(*camera);
    if (hdr) _post.End(_list, post, _empty);
    Submit();
    // Programs queued to be compiled ahead of their first use (see ProgramWarmer) go one a frame,
    // from the frame after the one that queued them.
    ShaderLibrary& library = ShaderLibrary::Get();
    // The flag holds what was pending at the end of the previous frame: names queued during frame
    // 10 first compile in frame 11, and three of them are done after frame 13. Testing Pending()
    // here instead would compile in the very frame that queued them.
    if (_compileQueued) library.CompilePending(1);
    _compileQueued = library.Pending() > 0;
}

void SceneRenderer::Render(const Camera& camera) {
    if (!_ready || !RenderDevice::Current().HasContext()) return;
    _list.Reset();
    _particleVertices.clear();
    _list.Viewport(0, 0, Screen::Width(), Screen::Height());
    BuildCamera(camera);
    Submit();
}

// Draws into a temporary target and reads it back, rows from the bottom. It reuses _list and the
// particle array, so it must not be called while a frame is being built. The frame's statistics
// are saved and put back around it.
std::vector<uint8_t> SceneRenderer::RenderToPixels(const Camera& camera, int width, int height) {
    if (!_ready || !RenderDevice::Current().HasContext() || width <= 0 || height <= 0) return {};
    RenderDevice& device = RenderDevice::Current();
    RenderTargetHandle target = device.CreateRenderTarget(width, height, TargetFormat::Rgba8, true);
    if (target.Empty()) return {};
    const Stats frameStats = _stats;
    _list.Reset();
    _particleVertices.clear();
    _list.BindTarget(target);
    _list.Viewport(0, 0, width, height);
    BuildCamera(camera);
    Submit();
    _stats = frameStats;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    const bool read = device.ReadPixels(target, pixels.data());
    device.Destroy(target);
    CheckErrors("picture");
    if (!read) return {};
    return pixels;
}

CapturedImage RenderPicture(Camera& camera, int width, int height) {
    SceneRenderer* renderer = SceneRenderer::Current();
    if (!renderer || width <= 0 || height <= 0) return {};
    // The picture's shape replaces the camera's fixed aspect only for this call; a 512 x 256
    // picture uses 2. The old value is put back before the empty check, so a failed read restores
    // it too.
    const float aspect = camera.FixedAspect();
    camera.SetAspect(static_cast<float>(width) / static_cast<float>(height));
    std::vector<uint8_t> bottomUp = renderer->RenderToPixels(camera, width, height);
    camera.SetAspect(aspect);
    if (bottomUp.empty()) return {};
    CapturedImage image{width, height, std::vector<uint8_t>(bottomUp.size())};
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // The pixels come with the bottom row first while the image starts at the top: with height
        // 3, row 0 is copied from row 2, row 1 from row 1 and row 2 from row 0.
        auto from = bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y));
        std::copy(from, from + static_cast<std::ptrdiff_t>(row),
                  image.rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // blending leaves partial alpha
    return image;
}

void SceneRenderer::Submit() {
    RenderDevice& device = RenderDevice::Current();
    if (!_particleVertices.empty()) {
        device.UploadVertices(_particles, _particleVertices.data(), _particleVertices.size(), BufferUsage::Stream);
        const size_t quads = _particleVertices.size() / 4;
        // Indices depend only on the quad count, so the buffer is rebuilt just when it must grow,
        // and smaller frames use its front. Quad 1 yields 4, 5, 6, 4, 6, 7.
        if (quads > _particleCapacity) {
            std::vector<uint32_t> indices;
            indices.reserve(quads * 6);
            for (uint32_t q = 0; q < quads; ++q)
                for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
            device.UploadIndices(_particles, indices.data(), indices.size(), BufferUsage::Static);
            _particleCapacity = quads;
        }
    }
    device.Submit(_list);
    CheckErrors("frame");
}

void SceneRenderer::BuildCamera(const Camera& camera) {
    ++_stats.cameras;
    _viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    const FogSettings fog = RenderSettings::Fog();
    // x picks the mode: 0 off, 1 linear, 2 exponential; then come start, end and density. The
    // default settings with fog switched on give {2, 10, 60, 0.02}.
    _fogParams = {fog.enabled ? (fog.mode == FogMode::Linear ? 1.0f : 2.0f) : 0.0f, fog.start, fog.end,
                  std::max(fog.density, 0.0f)};
    _fogColor = fog.color;

    // The sky goes in after the opaque pass, depth-tested at the far plane, so it only fills what
    // nothing opaque covers: on a software rasteriser a full-screen pass is a real cost. Between
    // them they write every pixel, so the colour needs no clear of its own.
    const std::shared_ptr<Material> sky =
        camera.ClearFlags() == CameraClearFlags::Skybox ? RenderSettings::Skybox() : nullptr;
    const glm::vec4 bg = camera.BackgroundColor();
    // A skybox camera without a sky material falls back to clearing with its background colour.
    // Depth keeps the colours of earlier cameras but lets this one draw over them; Nothing keeps
    // both.
    switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            _list.Clear(!sky, bg, true);
            break;
        case CameraClearFlags::Depth:
            _list.Clear(false, bg, true);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    // Lights of this view.
    LightSet lights;
    const glm::vec3 eye = camera.GetTransform().Position();
    TakeLights(LightType::Directional, Light::MaxDirectional, eye, [&](int i, const Light& l) {
        lights.dirDirection[i] = l.GetTransform().Forward();
        lights.dirColor[i] = glm::vec3(l.Color()) * l.Intensity();
        lights.dirCount = i + 1;
    });
    TakeLights(LightType::Point, Light::MaxPoint, eye, [&](int i, const Light& l) {
        lights.pointPosRange[i] = glm::vec4(l.GetTransform().Position(), std::max(l.Range(), 1e-3f));
        lights.pointColor[i] = glm::vec3(l.Color()) * l.Intensity();
        lights.pointCount = i + 1;
    });
    TakeLights(LightType::Spot, Light::MaxSpot, eye, [&](int i, const Light& l) {
        // A 60 degree cone gives half = 30 degrees, so the outer cosine is 0.866; the inner cone
        // at 80 percent of that is 24 degrees, cosine 0.914. The clamp keeps half within
        // 0.05..89.5 degrees, where the cosine stays positive.
        float half = Mathf::Clamp(l.SpotAngle(), 0.1f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        lights.spotPosRange[i] = glm::vec4(l.GetTransform().Position(), std::max(l.Range(), 1e-3f));
        lights.spotDirCos[i] = glm::vec4(l.GetTransform().Forward(), std::cos(half));
        lights.spotColorInner[i] = glm::vec4(glm::vec3(l.Color()) * l.Intensity(), std::cos(half * 0.8f));
        lights.spotCount = i + 1;
    });

    _viewPrograms.clear();  // found at the first draw: a view without one compiles nothing

    // What to draw, in order.
    std::vector<DrawItem> items;
    for (const Renderer* r : Renderer::All()) {
        const Material* m = r->GetMaterial().get();
        if (!m || !Visible(*r, camera)) continue;
        // DrawMesh dereferences the mesh, so a renderer without one has to be dropped here.
        if (auto* mr = dynamic_cast<const MeshRenderer*>(r); mr && (!mr->GetMesh() || mr->GetMesh()->IndexCount() == 0))
            continue;
        items.push_back({r, m, m->RenderQueue(), glm::distance(r->SortPoint(), eye)});
    }
    // Queue decides first. Within an opaque queue near items go first, so the depth test can
    // reject what they hide; blending needs the reverse. Items at 5 and 9 units draw as 5, 9 when
    // opaque and 9, 5 when transparent.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        bool transparent = a.queue >= Material::FirstTransparentQueue;
        return transparent ? a.distance > b.distance : a.distance < b.distance;
    });

    bool transparentPhase = false;
    // A software rasteriser starts on the opaque pass while the blended one is still being set
    // up on this thread.
    auto endOpaquePass = [&] {
        // Runs once per camera: before the first transparent item, or after the loop when there is
        // none. The sky must precede the blended draws, because those that write no depth would be
        // painted over by it.
        transparentPhase = true;
        if (sky) DrawSky(camera, *sky);
        _list.Flush();
    };
    for (const DrawItem& item : items) {
        if (!transparentPhase && item.queue >= Material::FirstTransparentQueue) endOpaquePass();
        // Whatever is not a ParticleSystem goes to DrawMesh, which casts it to MeshRenderer
        // unchecked. A new kind of Renderer therefore needs its own branch here.
        if (dynamic_cast<const ParticleSystem*>(item.renderer))
            DrawParticles(item, camera);
        else
            DrawMesh(item, lights, camera);
    }
    if (!transparentPhase) endOpaquePass();
}

void SceneRenderer::DrawSky(const Camera& camera, const Material& sky) {
    RenderState state;
    state.depthTest = true;  // the sky lies on the far plane: only where the depth is still clear
    state.depthWrite = false;
    _list.Draw(state, ShaderLibrary::Get().Program(ShaderSources::Sky), _empty, TextureOf(sky), false, 0, 3);
    _list.Set("uInvViewProj", glm::inverse(_viewProj));
    _list.Set("uCameraPos", camera.GetTransform().Position());
    _list.Set("uColor", sky.Color());
    _list.Set("uSecondaryColor", sky.SecondaryColor());
    _list.Set("uUvTransform", UvTransform(sky));
    _list.Set("uMainTex", 0);
    ++_stats.drawCalls;
}

void SceneRenderer::SetLights(const LightSet& lights) {
    _list.Set("uAmbient", RenderSettings::AmbientLight());
    // Counts go out even when zero: the plain variant reads them from the uniforms, and a program
    // may still hold those of an earlier camera.
    _list.Set("uDirCount", lights.dirCount);
    _list.SetArray("uDirDirection", lights.dirDirection, lights.dirCount);
    _list.SetArray("uDirColor", lights.dirColor, lights.dirCount);
    _list.Set("uPointCount", lights.pointCount);
    _list.SetArray("uPointPosRange", lights.pointPosRange, lights.pointCount);
    _list.SetArray("uPointColor", lights.pointColor, lights.pointCount);
    _list.Set("uSpotCount", lights.spotCount);
    _list.SetArray("uSpotPosRange", lights.spotPosRange, lights.spotCount);
    _list.SetArray("uSpotDirCos", lights.spotDirCos, lights.spotCount);
    _list.SetArray("uSpotColorInner", lights.spotColorInner, lights.spotCount);
}

// Returns this view's cache entry for a kind, making it on first use. The reference points into
// _viewPrograms, so a later call that adds an entry can invalidate it; DrawMesh asks once per
// item.
SceneRenderer::ViewProgram& SceneRenderer::ProgramFor(ShaderKind kind, const LightSet& lights) {
    for (ViewProgram& p : _viewPrograms)
        if (p.kind == kind) return p;
    ShaderLibrary& library = ShaderLibrary::Get();
    const ShaderProgramInfo* info = library.Find(kind.name);
    if (!info) library.Program(kind.name);  // says once that it is not registered
    // Unlit is exempt from this test, which ends the recursion even if unlit itself is not
    // registered.
    if ((!info || !info->Uses("uModel")) && !(kind == ShaderKind::Unlit)) {
        // It cannot draw a mesh: unlit stands in.
        ViewProgram standIn = ProgramFor(ShaderKind::Unlit, lights);  // a copy: the push may move it
        standIn.kind = kind;
        _viewPrograms.push_back(standIn);
        return _viewPrograms.back();
    }
    ViewProgram view;
    view.kind = kind;
    view.info = info;
    view.lit = info && info->Uses("uAmbient");
    if (view.lit) {
        // Compiled for this view's light counts, made the first time a view has those counts; the
        // plain variant (counts from uniforms) stands in when one does not compile.
        const std::string defines = "#define DIR_COUNT " + std::to_string(lights.dirCount) + "\n#define POINT_COUNT " +
                                    std::to_string(lights.pointCount) + "\n#define SPOT_COUNT " +
                                    std::to_string(lights.spotCount) + "\n";
        // A view with one directional and two point lights gets DIR_COUNT 1, POINT_COUNT 2 and
        // SPOT_COUNT 0. Caching the result per kind is right only because all draws of a view
        // share one LightSet.
        view.program = library.Program(kind.name, defines);
        if (view.program.Empty()) view.program = library.Program(kind.name);
    } else {
        view.program = library.Program(kind.name);
    }
    _viewPrograms.push_back(view);
    return _viewPrograms.back();
}

void SceneRenderer::DrawMesh(const DrawItem& item, const LightSet& lights, const Camera& camera) {
    const auto& mr = static_cast<const MeshRenderer&>(*item.renderer);
    const Material& m = *item.material;
    int count = 0;
    const GeometryHandle geometry = mr.GetMesh()->GpuGeometry(count);
    if (count <= 0) return;
    ViewProgram& view = ProgramFor(m.Shader(), lights);
    const ShaderProgramInfo* info = view.info;
    DrawCommand& draw = _list.Draw(StateOf(m, info), view.program, geometry, TextureOf(m), true, 0, count);
    const bool second = info && info->Uses("uSecondTex");
    if (second) draw.secondTexture = (m.SecondTexture() ? *m.SecondTexture() : *Texture2D::White()).GpuTexture();
    // View and lights stay set on the program for the rest of this camera's draws.
    if (!view.viewSet) {
        _list.Set("uViewProj", _viewProj);
        _list.Set("uCameraPos", camera.GetTransform().Position());
        _list.Set("uFog", _fogParams);
        if (view.lit) SetLights(lights);
        view.viewSet = true;
        // Another kind drawn with the same program (a stand-in) shares what was set.
        for (ViewProgram& other : _viewPrograms)
            if (other.program == view.program) other.viewSet = true;
    }
    if (info && info->Uses("uSecondaryColor")) _list.Set("uSecondaryColor", m.SecondaryColor());
    const glm::mat4 model = mr.GetTransform().LocalToWorldMatrix();
    _list.Set("uModel", model);
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 scales
    // a normal's x by 0.5. Length is not kept.
    _list.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    _list.Set("uUvTransform", UvTransform(m));
    _list.Set("uColor", m.Color());
    _list.Set("uEmission", m.Emission());
    // Fog fades what an additive surface adds instead of painting fog onto it.
    _list.Set("uFogColor", m.Blend() == BlendMode::Additive ? glm::vec3(0.0f) : _fogColor);
    if (info && info->Uses("uSpecular")) _list.Set("uSpecular", m.Specular());
    if (info && info->Uses("uParams")) _list.Set("uParams", m.ShaderParams());
    _list.Set("uMainTex", 0);
    if (second) {
        _list.Set("uSecondTex", 1);
        _list.Set("uSecondUvTransform", glm::vec4(m.SecondTextureScale(), m.SecondTextureOffset()));
    }
    ++_stats.drawCalls;
    _stats.triangles += count / 3;
    _stats.vertices += static_cast<int>(mr.GetMesh()->VertexCount());
}

void SceneRenderer::DrawParticles(const DrawItem& item, const Camera& camera) {
    const auto& ps = static_cast<const ParticleSystem&>(*item.renderer);
    const Material& m = *item.material;
    const glm::vec3 right = camera.GetTransform().Right();
    const glm::vec3 up = camera.GetTransform().Up();
    const glm::vec3 eye = camera.GetTransform().Position();

    std::vector<const Particle*> order;
    order.reserve(ps.Particles().size());
    for (const Particle& p : ps.Particles()) order.push_back(&p);
    if (m.Blend() == BlendMode::Alpha)  // additive needs no order
        std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) {
            return glm::distance(a->position, eye) > glm::distance(b->position, eye);
        });

    // Where this system starts in the array shared by all systems and views. The array only grows
    // while the list is built, since draws already recorded point into it.
    const size_t base = _particleVertices.size();
    _particleVertices.reserve(base + order.size() * 4);
    static const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};  // clockwise seen from the camera
    for (const Particle* p : order) {
        float half = ps.DrawSize(*p) * 0.5f;
        glm::vec4 c = ps.DrawColor(*p);
        for (const glm::vec2& k : corners) {
            Vertex& v = _particleVertices.emplace_back();
            // Built in world space from the camera's right and up, so the quad faces the view and
            // needs no model matrix. With size 2, corner {-1, 1} lands one unit left and one up,
            // with uv {0, 1}.
            v.position = p->position + (right * k.x + up * k.y) * half;
            v.normal = {0, 0, -1};
            v.uv = {(k.x + 1) * 0.5f, (k.y + 1) * 0.5f};
            v.color = c;
        }
    }
    // With base = 8, two quads come before this system: its first index is 8 / 4 * 6 = 12, and 3
    // particles draw 18 indices.
    const auto quads = static_cast<int>(order.size());
    // A system with no particles yet still says how its particles will be drawn: the device may
    // compile that beside this frame's other first draws, not alone in the frame of the first one.
    // Quad q of the shared index pattern uses vertices 4q..4q+3: start at this system's first quad.
    _list.Draw(StateOf(m, nullptr), ShaderLibrary::Get().Program(ShaderSources::Particle), _particles, TextureOf(m),
               true, static_cast<int>(base / 4) * 6, quads * 6);
    _list.Set("uViewProj", _viewProj);
    _list.Set("uUvTransform", UvTransform(m));
    _list.Set("uColor", m.Color());
    _list.Set("uMainTex", 0);
    if (quads == 0) return;
    ++_stats.drawCalls;
    _stats.particles += quads;
    _stats.triangles += quads * 2;
}

// Polls the device only in builds without NDEBUG. TakeError is called before the _reportedError
// test, so the queue keeps being emptied after the first report.
void SceneRenderer::CheckErrors(const char* pass) {
#ifndef NDEBUG
    const unsigned error = RenderDevice::Current().TakeError();
    if (error == 0) return;
    if (_reportedError) return;  // the first one says where things went wrong; the rest is noise
    _reportedError = true;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", error);
    Log::Error(std::string("SceneRenderer: OpenGL error ") + code + " after the " + pass);
#else
    (void)pass;
#endif
}

}  // namespace engine
