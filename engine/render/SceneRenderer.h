#pragma once
// The 3D renderer. Every Render phase it draws each enabled camera
// in depth order: clear, opaque renderers front to back, the sky where nothing opaque covers it,
// then blended renderers and particles back to front, all ordered by render queue first. Lit
// programs are compiled for the light counts a view has; every program comes from the ShaderLibrary.
// Lit materials get ambient + up to 2 directional, 8 point and 8 spot lights, per vertex; lit and
// unlit ones are fogged as RenderSettings::Fog says. With post-processing on (RenderSettings::
// PostProcess) RenderFrame draws into an HDR target and finishes with bloom and a filmic tone map
// (PostProcess); Render(camera) always draws straight into the current framebuffer.
// Each frame becomes one DrawList submitted to the current RenderDevice. Needs the platform's
// context to be current whenever it is used or destroyed.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "engine/render/DrawList.h"
#include "engine/render/PostProcess.h"

namespace engine {

class Camera;
struct ShaderProgramInfo;
class Renderer;
class Runtime;

class SceneRenderer {
public:
    /// Render-phase order of the 3D pass; UI draws later (100).
    static constexpr int RenderOrder = 0;

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int particles = 0;
        int triangles = 0;  // of meshes and particle quads, as submitted (before any clipping)
        int vertices = 0;   // mesh vertices the draws run the vertex shader on
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Makes the buffers (programs are compiled at their first draw); the error text when it cannot.
    [[nodiscard]] std::optional<std::string> Init();
    /// Draws a frame in every Render phase of the runtime until the handle is dropped.
    [[nodiscard]] Subscription Attach(Runtime& runtime, int order = RenderOrder);
    /// Draws all enabled cameras now (clears to black when there is none).
    void RenderFrame();
    /// Draws one camera's view into the current framebuffer.
    void Render(const Camera& camera);
    /// Draws one camera's view into a new width x height target and reads it back, bottom row first;
    /// empty when there is no context or the target cannot be made. The last frame's counts stay.
    [[nodiscard]] std::vector<uint8_t> RenderToPixels(const Camera& camera, int width, int height);
    /// The renderer RenderPicture draws with: the last one whose Init succeeded and still lives.
    [[nodiscard]] static SceneRenderer* Current();
    /// Counts of the last RenderFrame.
    [[nodiscard]] const Stats& LastStats() const { return _stats; }

private:
    struct DrawItem;
    struct LightSet;

    void BuildCamera(const Camera& camera);
    void DrawSky(const Camera& camera, const Material& sky);
    void DrawMesh(const DrawItem& item, const LightSet& lights, const Camera& camera);
    void DrawParticles(const DrawItem& item, const Camera& camera);
    void SetLights(const LightSet& lights);
    struct ViewProgram;
    ViewProgram& ProgramFor(ShaderKind kind, const LightSet& lights);
    void Submit();
    void CheckErrors(const char* pass);

    // The programs this camera's meshes draw with, found at each one's first draw.
    struct ViewProgram {
        ShaderKind kind = ShaderKind::Unlit;
        const ShaderProgramInfo* info = nullptr;  // nullptr: not registered
        ProgramHandle program;
        bool lit = false;      // takes the view's lights, compiled for their counts
        bool viewSet = false;  // view, fog and lights already in this camera's list
    };
    std::vector<ViewProgram> _viewPrograms;
    GeometryHandle _empty;      // no buffers: the sky makes its triangle from gl_VertexID
    GeometryHandle _particles;  // the quads of every particle system of a frame, streamed
    size_t _particleCapacity = 0;
    std::vector<Vertex> _particleVertices;
    DrawList _list;
    PostProcess _post;
    glm::mat4 _viewProj{1.0f};
    glm::vec4 _fogParams{0.0f};  // this camera's: mode, start, end, density (as the shaders read them)
    glm::vec3 _fogColor{0.0f};
    Stats _stats;
    bool _reportedError = false;
    bool _ready = false;
    bool _compileQueued = false;  // programs were queued at the end of the last frame
};

}  // namespace engine
