#pragma once
// Arms and tentacles that bend smoothly along their length. Each strand part is one continuous
// mesh; this component draws it from a copy of its rest shape that it bends every frame. A vertex
// moves by an offset that grows with its depth down the strand and is taken from the body's
// motion a moment earlier the further down it lies: a pulse's surge, a drift or a turn runs down
// the strands as a trailing wave, the tips streaming behind the way the bell goes. A gentle sway
// on the pulse's beat travels down them too, and marginal tentacles flare out after each stroke.
//
// The rest meshes stay shared by every jellyfish of a species; only the bent copies (one per level
// of detail actually drawn) are this jellyfish's own. The level is the one JellyfishLod picks for
// the bell.
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/presentation/JellyfishLod.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace Aquarium::Presentation {

class JellyfishAnimator;

/// One level of a strand part: its rest mesh and, per vertex, where it lies on its strand (along
/// 0..1 from root to tip, the strand's angle around the bell's axis, depth down the strand in the
/// part's units).
struct JellyfishStrandLevel {
    std::shared_ptr<engine::Mesh> rest;
    std::vector<glm::vec3> bend;
};
using JellyfishStrandLevels = std::array<JellyfishStrandLevel, JellyfishLod::Levels>;

/// How a species' strands move.
struct JellyfishStrandMotion {
    /// Seconds by which a tip follows its root: the wave's travel time down a strand.
    float lagSeconds = 0.5f;
    /// Streaming back: radians of lean per unit of speed (in the part's units per second).
    float drag = 0.8f;
    /// How far the tips turn with the body late: share of the body's own turn they lag behind.
    float turnLag = 1.0f;
    /// Sway at the tip on the pulse's beat, in radians.
    float sway = 0.08f;
    /// Sway waves along a strand.
    float waves = 0.6f;
    /// Outward flare of the tips as the stroke reaches them, in radians.
    float flare = 0.0f;
};

class JellyfishStrands : public engine::Component {
public:
    /// Largest lean, in radians, the drawn motion gives a strand: it never folds up.
    static constexpr float MaxLean = 0.7f;
    /// Seconds of motion kept for the late tips.
    static constexpr float HistorySeconds = 1.5f;

    /// The offset, in the part's units, of a point `depth` down a strand whose share `along` of
    /// the way lies behind it, for a `lean` (radians per unit of depth: the trailing lean the
    /// motion gives at its delay), a sway `phase` of its strand at that point and the strand's
    /// around-angle `angle`, with sway and flare as given.
    static glm::vec3 Offset(float along, float angle, float depth, const glm::vec3& lean, float swayPhase,
                            float contraction, const JellyfishStrandMotion& motion, float swayScale);

    /// The object whose motion the strands trail (the jellyfish's body), and the animator whose
    /// pulse they follow (either may be null: no trail, or no beat).
    void SetBody(engine::GameObject* body, const JellyfishAnimator* animator);
    /// A strand part drawn by `renderer` (a child of the body); its levels are shared.
    void AddPart(engine::MeshRenderer* renderer, std::shared_ptr<const JellyfishStrandLevels> levels,
                 const JellyfishStrandMotion& motion);

    /// The level drawn now.
    [[nodiscard]] int Level() const { return _level; }

protected:
    /// Shown again (or for the first time): the motion before does not count.
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Sample {
        float time = 0.0f;
        glm::vec3 velocity{0.0f};  // world units per second, of the body's origin
        glm::vec3 shear{0.0f};     // world velocity of a point one body unit below, less the origin's
        float contraction = 0.0f;
    };
    struct Part {
        engine::Ref<engine::MeshRenderer> renderer;
        std::shared_ptr<const JellyfishStrandLevels> levels;
        JellyfishStrandMotion motion;
        std::array<std::shared_ptr<engine::Mesh>, JellyfishLod::Levels> bent;
    };

    void Record(float dt);
    [[nodiscard]] Sample At(float ago) const;
    void Bend(Part& part, int level);

    engine::Ref<engine::GameObject> _body;
    const JellyfishAnimator* _animator = nullptr;
    std::vector<Part> _parts;
    std::vector<Sample> _history;  // oldest first
    float _clock = 0.0f;
    glm::vec3 _lastOrigin{0.0f}, _lastBelow{0.0f};
    bool _hasLast = false;
    int _level = -1;
    std::vector<glm::vec3> _scratch;
};

}  // namespace Aquarium::Presentation
