#pragma once
// How each jellyfish species looks and swims: its shared meshes and materials, the bell's size and
// the swimming state its animator plays. Each species is built once, on first use, and then shared
// by every jellyfish of it (changing a material changes them all).
//
// Shapes are in the body's units (the body is scaled by `modelScale`): the bell's axis is +Y with
// the rim at y = 0, and `bellCentre` is how far the bell's middle lies above the rim. The root keeps
// scale 1 (a full-grown jellyfish); the population scales it from 0.32 up.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/JellyfishAnimator.h"
#include "game/presentation/JellyfishLod.h"
#include "game/presentation/JellyfishStrands.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace Aquarium::Content {

struct JellyfishSpecies {
    struct Part {
        /// The finest mesh (level 0 of `lods`).
        std::shared_ptr<engine::Mesh> mesh;
        /// The part's meshes, finest first, for JellyfishLod.
        Presentation::JellyfishLod::MeshSet lods;
        std::shared_ptr<engine::Material> material;
    };
    /// Arms or tentacles: one continuous mesh per level that JellyfishStrands bends.
    struct Strands {
        std::string name;
        /// The part's levels, finest first.
        std::shared_ptr<Presentation::JellyfishStrandLevels> levels;
        std::shared_ptr<engine::Material> material;
        Presentation::JellyfishStrandMotion motion;
        /// Cycles by which the part's pulse (its pull toward the axis) follows the bell.
        float lag = 0.0f;
    };

    std::string name;
    float bellRadius = 1.0f;
    float bellCentre = 0.3f;
    /// Scale of the body under the root: the model's size at scale 1.
    float modelScale = 1.0f;
    /// Radius of the root's sphere collider, in the root's units (it touches walls with this).
    float colliderRadius = 1.0f;
    /// The bell with everything inside it and on its margin, one draw (its far wall, core, near
    /// wall and fringe in that order).
    Part bell;
    /// Tentacles and arms.
    std::vector<Strands> strands;
    Presentation::JellyfishSwimState swim;

    /// Triangles of all parts at LOD `level`.
    [[nodiscard]] size_t TriangleCount(int level) const;

    /// Species 1: a pale, translucent shallow dome with a lobed margin, four horseshoe gonads
    /// glowing through it, a fringe of many fine tentacles and four short frilled arms.
    static const JellyfishSpecies& MoonJelly();
    /// Species 8: a warm dome that lets light through, dotted with pale spots, with thick frilled
    /// oral arms that end in a cluster.
    static const JellyfishSpecies& SpottedJelly();
    /// Species 9: a tall, clear bell whose many fine radial canals glow, with long fine tentacles.
    static const JellyfishSpecies& CrystalJelly();
};

}  // namespace Aquarium::Content
