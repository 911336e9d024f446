#pragma once
// GLSL of the jellyfish shader (ShaderKind::Jellyfish; the #version line is added when compiling).
// Thin living tissue: lit per vertex from both sides, as light passes through it; per pixel only
// a fresnel-like rim (more opaque and brighter where the surface is seen at a grazing angle, so a
// bell's outline reads) and a soft inner glow where it is seen face on. Material: colour x texture
// x vertex colour, Emission = the inner glow, SecondaryColor = the rim's colour (rgb) and opacity (a).
// Its vertex stage follows GlShaderSources::LightingPrelude, as the lit shader's does.
namespace engine::GlJellyfishShader {

extern const char* const Vertex;
extern const char* const Fragment;

}  // namespace engine::GlJellyfishShader
