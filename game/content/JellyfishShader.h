#pragma once
// The jellyfish tissue program, registered in the engine's ShaderLibrary by the game.
// Thin living tissue: lit per vertex from both sides, as light passes through it; per pixel only
// a fresnel-like rim (more opaque and brighter where the surface is seen at a grazing angle, so a
// bell's outline reads) and a soft inner glow where it is seen face on. Material: colour x texture
// x vertex colour, Emission = the inner glow, SecondaryColor = the rim's colour (rgb) and opacity (a).
// It writes depth even when blended. Its vertex stage includes the engine's "lighting" piece, as the
// lit program's does.
#include "engine/render/Material.h"

namespace Aquarium::Content::JellyfishShader {

extern const char* const Vertex;
extern const char* const Fragment;

/// The program's kind for a material, registered on the first call.
engine::ShaderKind Kind();

}  // namespace Aquarium::Content::JellyfishShader
