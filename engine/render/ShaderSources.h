#pragma once
// Sources of the engine's own programs, in the shader dialect (the device adds the version line),
// and their registration in the ShaderLibrary. Attribute locations: 0 position, 1 normal, 2 uv, 3 colour.
namespace engine {
class ShaderLibrary;
}

namespace engine::ShaderSources {

/// The names the engine's programs are registered under.
inline constexpr const char* Lit = "lit";
inline constexpr const char* Unlit = "unlit";
inline constexpr const char* Sky = "sky";
inline constexpr const char* Particle = "particle";
inline constexpr const char* Bright = "post-bright";
inline constexpr const char* Blur = "post-blur";
inline constexpr const char* Composite = "post-composite";
inline constexpr const char* Ui = "ui";

/// Registers the pieces "fog" (uFog and FogKeep) and "lighting" (LightingPrelude), and the programs above.
void RegisterEngineShaders(ShaderLibrary& library);

extern const char* const Fog;

extern const char* const MeshVertex;  // unlit meshes
/// Attributes, light uniforms and fog shared by the lit and jellyfish vertex stages, which include it.
extern const char* const LightingPrelude;
extern const char* const LitVertex;  // ambient + directional, point and spot lights per vertex
extern const char* const LitFragment;
extern const char* const UnlitFragment;
extern const char* const SkyVertex;  // full-screen triangle from gl_VertexID
extern const char* const SkyFragment;
extern const char* const ParticleVertex;  // world-space quads built on the CPU
extern const char* const ParticleFragment;
extern const char* const PostVertex;         // full-screen triangle with uv, for the passes below
extern const char* const BrightFragment;     // bright parts at a quarter of the size
extern const char* const BlurFragment;       // one direction of a separable Gaussian
extern const char* const CompositeFragment;  // scene + bloom, exposure, filmic curve, gamma;
                                             // BLOOM, ANTI_ALIAS, STRETCHED defined before it
extern const char* const UiVertex;           // screen-pixel quads of the UI pass
extern const char* const UiFragment;

}  // namespace engine::ShaderSources
