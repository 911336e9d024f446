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
    struct Trailing {
        std::string name;
        Part part;
        float lag = 0.0f;        // cycles behind the bell
        float swayPhase = 0.0f;  // 0..1
        /// Index of the trailing part this one hangs from (the tips of cut strands), -1 for the body.
        int parent = -1;
        /// Where it hangs in its parent's space (used when `parent` is set).
        glm::vec3 pivot{0.0f};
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
    std::vector<Trailing> trailing;
    Presentation::JellyfishSwimState swim;

    /// Triangles of all parts at LOD `level`.
    [[nodiscard]] size_t TriangleCount(int level) const;

    /// Species 1: a pale, translucent wide dome with four horseshoe gonads and a violet heart, a
    /// soft fringe and four frilled arms.
    static const JellyfishSpecies& MoonJelly();
    /// Species 8: a thick, warm dome dotted with cream spots, with long thick frilly oral arms.
    static const JellyfishSpecies& SpottedJelly();
    /// Species 9: a tall, clear bell with bright cyan radial canals and long fine tentacles.
    static const JellyfishSpecies& CrystalJelly();
};

}  // namespace Aquarium::Content
