#pragma once
// The swimming pulse of a jellyfish. A pulse is a quick contraction of the bell (narrower and a
// little taller, with a small surge along the swimming axis) and a slow relaxation; the tentacles
// and arms follow the bell a moment later, lengthening as they are pulled and swaying gently.
//
// The motion is organised in named states (a period and the strength of each movement). The
// template lists the states; the first one plays by itself from Awake, each jellyfish at its own
// phase, so a tank of them never pulses in step. CrossFade moves to another state (or restarts the
// same one) at a given phase and blends the poses of both over the transition.
//
// The body's attitude leans towards the jellyfish's heading but never far from upright (at most
// MaxTiltDegrees), so the arms always hang below and behind the bell: a real jellyfish swims with
// its bell up and only tips into the way it goes. What the camera would see as a disc (a heading
// towards or away from it) and a sinking jellyfish keep the bell nearly upright, its domed side to
// the view. The attitude follows a moment late (a first-order lag of TurnLagSeconds), so a turn
// swings the bell round smoothly; only the drawn model turns this way, the jellyfish itself moves
// as its mover says.
//
// The animator only writes local scales, rotations and positions of the parts it was given; the
// meshes stay shared, so a hundred jellyfish cost a hundred sets of a few transforms.
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/domain/IAnimationController.h"

namespace engine {
class GameObject;
}

namespace Aquarium::Presentation {

/// One swimming motion.
struct JellyfishSwimState {
    std::string name;
    /// Seconds per pulse.
    float period = 3.0f;
    /// Share of the cycle spent contracting (the rest relaxes).
    float contractionShare = 0.35f;
    /// Radial narrowing of the bell at the peak of a contraction (a fraction of its width).
    float bellSqueeze = 0.14f;
    /// Axial lengthening of the bell at the peak.
    float bellStretch = 0.08f;
    /// Surge of the body along the swimming axis at the peak, in local units.
    float surge = 0.06f;
    /// Lengthening of the trailing parts when the pulse pulls them.
    float trailStretch = 0.12f;
    /// Side-to-side sway of the trailing parts, in degrees.
    float sway = 5.0f;
};

class JellyfishAnimator : public engine::Component, public Domain::IAnimationController {
public:
    /// Most trailing parts (tentacle rings, arms) one animator drives.
    static constexpr int MaxTrailingParts = 6;
    /// Time constant, in seconds, with which the body's attitude catches up with the heading.
    static constexpr float TurnLagSeconds = 0.35f;
    /// Largest lean of the bell's axis away from straight up, in degrees.
    static constexpr float MaxTiltDegrees = 22.0f;

    /// The world direction of the bell's axis (apex side) for a jellyfish heading along `heading`,
    /// seen along `viewForward` (zero when there is no camera). Leans towards the heading's
    /// horizontal part across the view, by at most MaxTiltDegrees; less when sinking.
    static glm::vec3 BellAxis(const glm::vec3& heading, const glm::vec3& viewForward);
    /// Adds a state; the first one added is the default state, which plays from Awake (or at once
    /// when the animator is already awake).
    void AddState(JellyfishSwimState state);
    /// The object whose scale pulses (the bell and what sits inside it).
    void SetBell(engine::GameObject* bell);
    /// The object that surges along its local +Y with each pulse and whose +Y takes the bell's
    /// axis, late (a child of this object; usually the bell's parent).
    void SetBody(engine::GameObject* body);
    /// A trailing part: it follows the bell `lagCycles` of a cycle later and sways at its own
    /// `swayPhase` (0..1). Parts beyond MaxTrailingParts are ignored with an error.
    void AddTrailingPart(engine::GameObject* part, float lagCycles, float swayPhase);

    /// Moves to `stateName` over `transitionDuration` seconds (0 switches at once), starting it at
    /// `normalizedTimeOffset` of its cycle (wrapped into 0..1). Only layer 0 exists; an unknown
    /// state or layer is logged and ignored.
    void CrossFade(std::string_view stateName, float transitionDuration, int layer,
                   float normalizedTimeOffset) override;

    /// The state playing (the target of a transition); empty before any state plays.
    [[nodiscard]] std::string CurrentStateName() const;
    /// Phase of the current state, 0..1.
    [[nodiscard]] float NormalizedTime() const;
    [[nodiscard]] bool IsInTransition() const { return _from >= 0; }
    /// How far the bell is contracted now, 0 (relaxed) .. 1 (fully contracted).
    [[nodiscard]] float BellContraction() const { return _bellContraction; }

    /// How fast every jellyfish's drawn motion runs: the pulse, the sway and the drawn glide
    /// (DrawnPlacement) all go by it. 1 as made; a calmer setting may slow it (0 stops them).
    static void SetDrawnMotionSpeed(float factor);
    [[nodiscard]] static float DrawnMotionSpeed();

    /// Contraction 0..1 at phase t (0..1) of a pulse that contracts for `share` of the cycle:
    /// eased in and out, peaking at t = share, relaxed again at t = 1.
    static float Contraction(float t, float share);

protected:
    void Awake() override;
    void Update() override;

private:
    struct Part {
        engine::Ref<engine::GameObject> object;
        glm::vec3 baseScale{1.0f};
        glm::quat baseRotation{1, 0, 0, 0};
        glm::vec3 basePosition{0.0f};
    };
    struct Trailing {
        Part part;
        float lag = 0.0f;
        float swayPhase = 0.0f;
    };
    /// Everything the animator writes, so that two states can be blended value by value.
    struct Pose {
        glm::vec3 bellScale{1.0f};
        float surge = 0.0f;
        float bellContraction = 0.0f;
        std::array<glm::vec3, MaxTrailingParts> trailScale{};
        std::array<glm::vec2, MaxTrailingParts> trailSway{};  // degrees about local X and Z
    };

    void PlayDefaultState();
    [[nodiscard]] int FindState(std::string_view name) const;
    [[nodiscard]] Pose Sample(int state, float time) const;
    static Pose Blend(const Pose& a, const Pose& b, float weight);
    void Apply(const Pose& pose);
    void FollowHeading(float dt);
    static Part Capture(engine::GameObject* object);

    std::vector<JellyfishSwimState> _states;
    Part _bell;
    Part _body;
    std::vector<Trailing> _trailing;

    int _current = -1;   // playing (or the target of the transition)
    float _time = 0.0f;  // seconds into the current state's cycle
    int _from = -1;      // state being faded out, -1 when not in a transition
    float _fromTime = 0.0f;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    float _bellContraction = 0.0f;
    glm::quat _bodyWorldRotation{1, 0, 0, 0};  // the body's drawn attitude, lagging the heading
    bool _bodyAttitudeKnown = false;
    bool _awake = false;
};

}  // namespace Aquarium::Presentation
