#pragma once
// GLSL sources of the built-in shaders of the 3D and UI passes (the #version line is added when compiling).
// Attribute locations: 0 position, 1 normal, 2 uv, 3 colour.
namespace engine::GlShaderSources {

extern const char* const MeshVertex;  // unlit meshes
/// Attributes, light uniforms and fog shared by the lit and jellyfish vertex stages, which follow it.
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
                                             // BLOOM and ANTI_ALIAS defined before it
extern const char* const UiVertex;           // screen-pixel quads of the UI pass
extern const char* const UiFragment;

}  // namespace engine::GlShaderSources
