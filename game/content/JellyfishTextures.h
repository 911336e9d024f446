#pragma once
// The fine patterns of the jellyfish bells, painted into small textures instead of being modelled:
// a bell's mesh stays a few hundred quads while its gonads, spots, canals and fringe strands stay
// crisp. Every texture is laid out like the bell's UVs: U around the bell (seamless), V from the
// apex (0) to the margin (1). They are white where the vertex colour alone should show.
#include <functional>
#include <glm/glm.hpp>
#include <memory>

namespace engine {
class Texture2D;
}

namespace Aquarium::Content::JellyfishTextures {

/// A point on the bell's surface at (u, v), in the body's units.
using SurfaceFn = std::function<glm::vec3(float u, float v)>;

/// Faint radial canals and a pale margin (the gonads are shapes inside the bell).
std::shared_ptr<engine::Texture2D> MoonBell();
/// A warm amber dome scattered with cream spots (spaced on the real surface given by `surface`),
/// a scalloped darker band at the margin.
std::shared_ptr<engine::Texture2D> SpottedBell(const SurfaceFn& surface);
/// Bright cyan radial canals, `canals` of them, and a glowing margin ring on a faint clear bell.
std::shared_ptr<engine::Texture2D> CrystalBell(int canals);

}  // namespace Aquarium::Content::JellyfishTextures
