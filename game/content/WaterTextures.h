#pragma once
// Procedural textures of the tank's water and ground, made once per call from a seed (nothing is
// read from disk). Each is grey or white so that materials tint it to a background's colours.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class Texture2D;
}

namespace Aquarium::Content::WaterTextures {

/// A sky panorama multiplier: light shafts falling from the surface above the horizon, darkening
/// below it. `shafts` 0 gives an even sky, 1 strong shafts. Tiled 10 times across (the camera sees
/// about a tenth of the panorama's width).
std::shared_ptr<engine::Texture2D> LightShafts(float shafts, unsigned seed);
/// Soft grey ripples and grain for sand and rock (tileable, values 0.7..1).
std::shared_ptr<engine::Texture2D> SandRipples(unsigned seed);
/// Weathered stone for rocks (tileable, values 0.55..1): fine grain, thin strata and pale
/// encrusted patches, so a rock's faces read as stone up close.
std::shared_ptr<engine::Texture2D> RockDetail(unsigned seed);
/// A distant ridge seen against the water: opaque below a wavy skyline, transparent above, a little
/// lighter towards the foot. `jaggedness` 0 is a rolling reef, 1 sharp spires.
std::shared_ptr<engine::Texture2D> Skyline(float jaggedness, unsigned seed);
/// For each of `columns` equal columns of that ridge's texture, the height (0..1 from the foot)
/// above which it is clear, filtering and smaller mip levels included: a quad cut there column by
/// column draws the same picture.
std::vector<float> SkylineClearAbove(float jaggedness, unsigned seed, int columns);
/// A ray of light through the water: bright at the top, fading out downwards and at both sides.
std::shared_ptr<engine::Texture2D> LightRay();
/// A ripple on the water: a thin bright ring with a fainter one inside, transparent elsewhere.
std::shared_ptr<engine::Texture2D> Ring();

}  // namespace Aquarium::Content::WaterTextures
