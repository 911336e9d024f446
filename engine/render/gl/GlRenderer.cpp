/*
 * Draws the scene with OpenGL: for each camera, lowest depth first, it clears, gathers lights,
 * sorts the visible renderers and draws the opaque ones, then the sky, then the transparent ones.
 * Init has to succeed before RenderFrame draws anything, and Attach hooks RenderFrame into the
 * runtime's render phase. Render stores the camera's matrix in _viewProj, which the sky, mesh and
 * particle draws read, so they are meaningful only within a Render call. Mesh and particle draws
 * set blending, culling and depth writes themselves instead of relying on the draw before.
 */
#include "engine/render/gl/GlRenderer.h"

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
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine {

// One entry of a camera's draw list, with its sort keys worked out in advance. The pointers are
// borrowed and are used only during the Render call that collected them.
struct GlRenderer::DrawItem {
    const Renderer* renderer;
    const Material* material;
    int queue;
    float distance;
};

// Light values packed as the shader takes them: w holds the range beside a position, the cosine of
// the outer half angle beside a spot's direction and that of the inner one beside its colour. Only
// entries below the matching count are filled and uploaded.
struct GlRenderer::LightSet {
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

// Position 3, normal 3, uv 2 and colour 4. The attribute sizes in Init and the vertex written in
// DrawParticles have to add up to the same 12.
constexpr int FloatsPerVertex = 12;

// The mask has 32 bits, so a layer outside 0 to 31 has none and is shown to every camera; testing
// this first also keeps the shift in range. Layer 5 tests bit 0x20.
bool Visible(const Component& c, const Camera& camera) {
    int layer = c.GetGameObject().Layer();
    return layer < 0 || layer >= 32 || (camera.CullingMask() & (1u << layer));
}

glm::vec4 UvTransform(const Material& m) {
    return {m.TextureScale().x, m.TextureScale().y, m.TextureOffset().x, m.TextureOffset().y};
}

const Texture2D& TextureOf(const Material& m) { return m.MainTexture() ? *m.MainTexture() : *Texture2D::White(); }

// The lights that fit the shader: brightest directional ones, nearest point and spot lights.
template <class Fill>
void TakeLights(LightType type, int max, const glm::vec3& eye, Fill fill) {
    // Lights with no intensity are left out before sorting, so they cannot take a slot from one
    // that shines. The sorts are stable: equal lights keep their order in Light::All and do not
    // swap slots between frames.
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

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    // GL names can be deleted only while a context is current; otherwise they are just dropped.
    if (!GlContext::IsAvailable()) return;
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    if (_particleVao) glDeleteVertexArrays(1, &_particleVao);
    if (_particleVbo) glDeleteBuffers(1, &_particleVbo);
    if (_particleEbo) glDeleteBuffers(1, &_particleEbo);
}

std::optional<std::string> GlRenderer::Init() {
    if (!GlContext::IsAvailable()) return std::string("no OpenGL context is current");
    namespace S = GlShaderSources;
    std::string error;
    // The first build that fails ends the chain with its message in error. _ready then stays
    // unset, and RenderFrame does nothing.
    if (!_lit.Build("lit", S::LitVertex, S::LitFragment, error) ||
        !_unlit.Build("unlit", S::MeshVertex, S::UnlitFragment, error) ||
        !_sky.Build("sky", S::SkyVertex, S::SkyFragment, error) ||
        !_particle.Build("particle", S::ParticleVertex, S::ParticleFragment, error))
        return error;
    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleVbo);
    glGenBuffers(1, &_particleEbo);
    // The vertex array has to be bound first, because it records the index buffer binding and the
    // attribute layout. DrawParticles counts on this: it binds the vertex array and fills the
    // index buffer without binding that again.
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _particleEbo);
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint attr = 0; attr < 4; ++attr) {
        glEnableVertexAttribArray(attr);
        // The byte offsets come out as 0, 12, 24 and 32 within a stride of 48.
        glVertexAttribPointer(attr, sizes[attr], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += sizes[attr] * sizeof(float);
    }
    glBindVertexArray(0);
    _ready = true;
    CheckErrors("initialisation");
    return std::nullopt;
}

// The callback holds a bare this, so it must not run once the renderer is gone.
Subscription GlRenderer::Attach(Runtime& runtime, int order) {
    return runtime.AddFrameCallback(FramePhase::Render, [this] { RenderFrame(); }, order);
}

void GlRenderer::RenderFrame() {
    _stats = {};
    if (!_ready || !GlContext::IsAvailable()) return;
    // A copy, so that sorting by depth leaves the shared camera list alone.
    std::vector<const Camera*> cameras(Camera::AllCameras().begin(), Camera::AllCameras().end());
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->Depth() < b->Depth(); });
    glViewport(0, 0, Screen::Width(), Screen::Height());
    // Without a camera nothing else would clear the window, so it is made black here.
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* camera : cameras) Render(*camera);
    // Leave neutral state for whatever draws next (the UI).
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    CheckErrors("frame end");
}

void GlRenderer::Render(const Camera& camera) {
    ++_stats.cameras;
    _viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    // Both shaders still hold the previous camera's matrix and lights; clearing the slots makes
    // DrawMesh upload them again on first use.
    _lightsUploadedFor[0] = _lightsUploadedFor[1] = nullptr;
    glViewport(0, 0, Screen::Width(), Screen::Height());

    // Clear and sky.
    glDepthMask(GL_TRUE);
    glm::vec4 bg = camera.BackgroundColor();
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours already drawn, so this camera's picture lies on top of those of
        // earlier cameras.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    // The sky goes in after the opaque pass, depth-tested at the far plane, so it only fills what
    // nothing opaque covers: on a software rasteriser a full-screen pass is a real cost.
    const std::shared_ptr<Material> sky =
        camera.ClearFlags() == CameraClearFlags::Skybox ? RenderSettings::Skybox() : nullptr;

    // Lights of this view.
    LightSet lights;
    const glm::vec3 eye = camera.GetTransform().Position();
    TakeLights(LightType::Directional, Light::MaxDirectional, eye, [&](int i, const Light& l) {
        lights.dirDirection[i] = l.GetTransform().Forward();
        lights.dirColor[i] = glm::vec3(l.Color()) * l.Intensity();
        lights.dirCount = i + 1;
    });
    TakeLights(LightType::Point, Light::MaxPoint, eye, [&](int i, const Light& l) {
        // The lower limit keeps a falloff that divides by the range finite when the range is zero.
        lights.pointPosRange[i] = glm::vec4(l.GetTransform().Position(), std::max(l.Range(), 1e-3f));
        lights.pointColor[i] = glm::vec3(l.Color()) * l.Intensity();
        lights.pointCount = i + 1;
    });
    TakeLights(LightType::Spot, Light::MaxSpot, eye, [&](int i, const Light& l) {
        // SpotAngle is the full cone. An angle of 60 gives a half angle of 30 degrees with cosine
        // 0.866, and the inner cone, at 0.8 of that, is 24 degrees with cosine 0.914; light fades
        // between the two.
        float half = Mathf::Clamp(l.SpotAngle(), 0.1f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        lights.spotPosRange[i] = glm::vec4(l.GetTransform().Position(), std::max(l.Range(), 1e-3f));
        lights.spotDirCos[i] = glm::vec4(l.GetTransform().Forward(), std::cos(half));
        lights.spotColorInner[i] = glm::vec4(glm::vec3(l.Color()) * l.Intensity(), std::cos(half * 0.8f));
        lights.spotCount = i + 1;
    });

    // What to draw, in order.
    std::vector<DrawItem> items;
    for (const Renderer* r : Renderer::All()) {
        const Material* m = r->GetMaterial().get();
        if (!m || !Visible(*r, camera)) continue;
        // Renderers with nothing to draw are dropped here, so they cost neither sorting nor state
        // changes.
        if (auto* mr = dynamic_cast<const MeshRenderer*>(r); mr && (!mr->GetMesh() || mr->GetMesh()->IndexCount() == 0))
            continue;
        if (auto* ps = dynamic_cast<const ParticleSystem*>(r); ps && ps->ParticleCount() == 0) continue;
        items.push_back({r, m, m->RenderQueue(), glm::distance(r->SortPoint(), eye)});
    }
    // Lower queues come first. Within an opaque queue the nearest goes first, so that the depth
    // test rejects hidden pixels early; within a transparent one the farthest goes first, so that
    // blending builds up from back to front. Items at 5 and 9 are drawn 5, 9 when opaque and 9, 5
    // when transparent.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Checking a alone is enough, as both queues are equal by now.
        bool transparent = a.queue >= Material::FirstTransparentQueue;
        return transparent ? a.distance > b.distance : a.distance < b.distance;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // clockwise faces are the front ones in the left-handed world
    bool transparentPhase = false;
    // Runs exactly once per camera: before the first transparent item or, if there is none, after
    // the loop. The sky has to be in place before anything blends over it, and would paint over
    // transparent surfaces that leave no depth behind.
    auto endOpaquePass = [&] {
        CheckErrors("opaque pass");
        transparentPhase = true;
        if (sky) {
            DrawSky(camera, *sky);
            CheckErrors("sky pass");
        }
    };
    for (const DrawItem& item : items) {
        if (!transparentPhase && item.queue >= Material::FirstTransparentQueue) endOpaquePass();
        // A new kind of Renderer needs a branch of its own here, since DrawMesh casts everything
        // that is not a ParticleSystem to MeshRenderer.
        if (dynamic_cast<const ParticleSystem*>(item.renderer))
            DrawParticles(item, camera);
        else
            DrawMesh(item, lights, camera);
    }
    if (!transparentPhase) endOpaquePass();
    else CheckErrors("transparent pass");
}

void GlRenderer::DrawSky(const Camera& camera, const Material& sky) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // the sky lies on the far plane: only where the depth is still clear
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _sky.Use();
    // The inverse takes points on the screen back into the world, from which a view direction for
    // each pixel can be found.
    _sky.Set("uInvViewProj", glm::inverse(_viewProj));
    _sky.Set("uCameraPos", camera.GetTransform().Position());
    _sky.Set("uColor", sky.Color());
    _sky.Set("uSecondaryColor", sky.SecondaryColor());
    _sky.Set("uUvTransform", UvTransform(sky));
    _sky.Set("uMainTex", 0);
    TextureOf(sky).Bind(0);
    // The three vertices use no buffers, but a core profile still needs some vertex array bound to
    // draw.
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glDepthMask(GL_TRUE);
}

// Sets each state both ways, on or off, so that no material inherits from the one before. Blending
// follows Blend(), while depth writes follow IsTransparent(). Additive adds the source times its
// alpha to what is there: 0.5 at alpha 0.4 adds 0.2.
void GlRenderer::ApplyMaterialState(const Material& m) {
    const bool transparent = m.IsTransparent();
    if (m.Blend() == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, m.Blend() == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (m.DoubleSided()) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
}

// Called through DrawMesh once per camera, as these values are the same for all lit meshes of a
// view.
void GlRenderer::UploadLights(GlShader& shader, const LightSet& lights, const Camera& camera) {
    shader.Set("uAmbient", RenderSettings::AmbientLight());
    shader.Set("uCameraPos", camera.GetTransform().Position());
    shader.Set("uDirCount", lights.dirCount);
    shader.SetArray("uDirDirection", lights.dirDirection, lights.dirCount);
    shader.SetArray("uDirColor", lights.dirColor, lights.dirCount);
    shader.Set("uPointCount", lights.pointCount);
    shader.SetArray("uPointPosRange", lights.pointPosRange, lights.pointCount);
    shader.SetArray("uPointColor", lights.pointColor, lights.pointCount);
    shader.Set("uSpotCount", lights.spotCount);
    shader.SetArray("uSpotPosRange", lights.spotPosRange, lights.spotCount);
    shader.SetArray("uSpotDirCos", lights.spotDirCos, lights.spotCount);
    shader.SetArray("uSpotColorInner", lights.spotColorInner, lights.spotCount);
}

void GlRenderer::DrawMesh(const DrawItem& item, const LightSet& lights, const Camera& camera) {
    const auto& mr = static_cast<const MeshRenderer&>(*item.renderer);
    const Material& m = *item.material;
    const bool lit = m.Shader() == ShaderKind::Lit;
    GlShader& shader = lit ? _lit : _unlit;
    shader.Use();
    int slot = lit ? 0 : 1;
    // Uniforms stay with their program, so the matrix and lights are uploaded only for the first
    // mesh of each shader in a view. Anything that differs between meshes has to be set below this
    // block.
    if (_lightsUploadedFor[slot] != &shader) {
        shader.Set("uViewProj", _viewProj);
        if (lit) UploadLights(shader, lights, camera);
        _lightsUploadedFor[slot] = &shader;
    }
    const glm::mat4 model = mr.GetTransform().LocalToWorldMatrix();
    shader.Set("uModel", model);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
    // stretching x by 2 halves the normal's x. The shader has to normalise the result.
    shader.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    shader.Set("uUvTransform", UvTransform(m));
    shader.Set("uColor", m.Color());
    shader.Set("uEmission", m.Emission());
    if (lit) shader.Set("uSpecular", m.Specular());
    shader.Set("uMainTex", 0);
    TextureOf(m).Bind(0);
    ApplyMaterialState(m);
    int count = mr.GetMesh()->BindForDraw();
    // BindForDraw returns the number of indices, and with none there is no draw to issue or count.
    if (count > 0) {
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
    }
}

// Builds one camera-facing quad per particle on the CPU, uploads them all and draws them in a
// single call.
void GlRenderer::DrawParticles(const DrawItem& item, const Camera& camera) {
    const auto& ps = static_cast<const ParticleSystem&>(*item.renderer);
    const Material& m = *item.material;
    const glm::vec3 right = camera.GetTransform().Right();
    const glm::vec3 up = camera.GetTransform().Up();
    const glm::vec3 eye = camera.GetTransform().Position();

    // Pointers are sorted instead of the particles, so the system's own order stays as it was.
    std::vector<const Particle*> order;
    order.reserve(ps.Particles().size());
    for (const Particle& p : ps.Particles()) order.push_back(&p);
    if (m.Blend() == BlendMode::Alpha)  // additive needs no order
        std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) {
            return glm::distance(a->position, eye) > glm::distance(b->position, eye);
        });

    _particleVertices.clear();
    _particleVertices.reserve(order.size() * 4 * FloatsPerVertex);
    static const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};  // clockwise seen from the camera
    for (const Particle* p : order) {
        float half = ps.DrawSize(*p) * 0.5f;
        glm::vec4 c = ps.DrawColor(*p);
        for (const glm::vec2& k : corners) {
            // With a draw size of 2, half is 1, so the corner (-1, 1) lies one unit left of and
            // one above the centre, with uv (0, 1).
            glm::vec3 pos = p->position + (right * k.x + up * k.y) * half;
            const float v[FloatsPerVertex] = {pos.x, pos.y, pos.z, 0, 0, -1, (k.x + 1) * 0.5f, (k.y + 1) * 0.5f,
                                              c.r, c.g, c.b, c.a};
            _particleVertices.insert(_particleVertices.end(), v, v + FloatsPerVertex);
        }
    }
    const size_t quads = order.size();
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleVertices.size() * sizeof(float)),
                 _particleVertices.data(), GL_STREAM_DRAW);
    // The index pattern is the same for every system, so the buffer only ever grows and a larger
    // one also serves smaller counts. Quad 0 uses 0, 1, 2, 0, 2, 3 and quad 1 uses 4, 5, 6, 4, 6,
    // 7.
    if (quads > _particleCapacity) {
        std::vector<uint32_t> indices;
        indices.reserve(quads * 6);
        for (uint32_t q = 0; q < quads; ++q)
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        _particleCapacity = quads;
    }
    _particle.Use();
    _particle.Set("uViewProj", _viewProj);
    _particle.Set("uUvTransform", UvTransform(m));
    _particle.Set("uColor", m.Color());
    _particle.Set("uMainTex", 0);
    TextureOf(m).Bind(0);
    ApplyMaterialState(m);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++_stats.drawCalls;
    _stats.particles += static_cast<int>(quads);
}

// Works in debug builds only. The remaining flags are read out even after an error has been
// logged, so that one pass's errors are not blamed on the next.
void GlRenderer::CheckErrors(const char* pass) {
#ifndef NDEBUG
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    while (glGetError() != GL_NO_ERROR) {
    }
    if (_reportedError) return;  // the first one says where things went wrong; the rest is noise
    _reportedError = true;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", error);
    Log::Error(std::string("GlRenderer: OpenGL error ") + code + " after the " + pass);
#else
    (void)pass;
#endif
}

}  // namespace engine
