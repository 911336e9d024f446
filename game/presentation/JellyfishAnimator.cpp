#include "game/presentation/JellyfishAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Motion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Aquarium::Presentation {
namespace {

constexpr float TwoPi = 6.28318530717959f;

// Keeps the fractional part, also for negative input: -0.25 becomes 0.75. A tiny negative such as
// -1e-9 rounds to exactly 1 after the subtraction, hence the last check, which keeps the result
// below 1. NaN and infinity give 0.
float Wrap01(float t) {
    if (!std::isfinite(t)) return 0.0f;
    t -= std::floor(t);
    return t >= 1.0f ? 0.0f : t;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so a pulse starts and stops
// without a jerk. Expects t within 0..1.
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

// Start phases of the default state: successive multiples of the golden ratio spread any number of
// animators evenly over the cycle. A sequence of its own, so the game's random numbers are untouched.
float NextStartPhase() {
    static unsigned count = 0;
    // The first animators start at about 0.618, 0.236 and 0.854.
    return Wrap01(static_cast<float>(++count) * 0.618033988f);
}

// The shortest rotation that turns +Y onto `axis` (a unit vector in the upper half).
glm::quat FromUpright(const glm::vec3& axis) {
    // The cross product's length is the sine of the angle and axis.y its cosine, so atan2 gives
    // the angle. When the axis is already upright the pivot has no length to divide by, and the
    // identity is returned.
    const glm::vec3 pivot = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), axis);
    const float s = glm::length(pivot);
    if (s < 1e-6f) return {1, 0, 0, 0};
    return glm::angleAxis(std::atan2(s, axis.y), pivot / s);
}

}  // namespace

namespace {
float drawnMotionSpeed = 1.0f;
}

void JellyfishAnimator::SetDrawnMotionSpeed(float factor) {
    drawnMotionSpeed = std::isfinite(factor) ? std::clamp(factor, 0.0f, 1.0f) : 1.0f;
}

// Reduced motion slows the drawn loop across the view as it slows the drift.
float JellyfishAnimator::DrawnMotionSpeed() { return drawnMotionSpeed * engine::Motion::DriftScale(); }

void JellyfishAnimator::AddState(JellyfishSwimState state) {
    // The period is a divisor in Sample and NormalizedTime and the modulus in Update, so it must
    // be positive. The clamp on the next line keeps both share and 1 - share away from zero, as
    // Contraction divides by each.
    if (state.period <= 0.0f) state.period = 1.0f;
    state.contractionShare = engine::Mathf::Clamp(state.contractionShare, 0.05f, 0.95f);
    _states.push_back(std::move(state));
    if (_awake) PlayDefaultState();  // states given after the animator woke
}

void JellyfishAnimator::PlayDefaultState() {
    // The default state plays by itself, at a phase of this jellyfish's own.
    if (_current < 0 && !_states.empty()) CrossFade(_states.front().name, 0.0f, 0, NextStartPhase());
}

// Takes the transform at the moment of the call as the rest pose, so a part has to be in its rest
// position when it is handed over. A null object gives a Part that Apply skips.
JellyfishAnimator::Part JellyfishAnimator::Capture(engine::GameObject* object) {
    Part p;
    p.object = object;
    if (object) {
        const engine::Transform& t = object->GetTransform();
        p.baseScale = t.LocalScale();
        p.baseRotation = t.LocalRotation();
        p.basePosition = t.LocalPosition();
    }
    return p;
}

void JellyfishAnimator::SetBell(engine::GameObject* bell) { _bell = Capture(bell); }

void JellyfishAnimator::SetBody(engine::GameObject* body) { _body = Capture(body); }

void JellyfishAnimator::AddTrailingPart(engine::GameObject* part, float lagCycles, float swayPhase) {
    // Pose stores the trailing values in arrays of MaxTrailingParts, so one more part would index
    // past their end.
    if (static_cast<int>(_trailing.size()) >= MaxTrailingParts) {
        engine::Log::Error("JellyfishAnimator: more than " + std::to_string(MaxTrailingParts) + " trailing parts on " +
                           Name() + "; the rest stay still");
        return;
    }
    _trailing.push_back({Capture(part), lagCycles, swayPhase});
}

int JellyfishAnimator::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string JellyfishAnimator::CurrentStateName() const { return _current >= 0 ? _states[_current].name : ""; }

float JellyfishAnimator::NormalizedTime() const {
    return _current >= 0 ? Wrap01(_time / _states[_current].period) : 0.0f;
}

float JellyfishAnimator::Contraction(float t, float share) {
    t = Wrap01(t);
    // With a share of 0.35 the value is 0.5 at t = 0.175, 1 at t = 0.35 and back to 0.5 at t =
    // 0.675, halfway through the longer relaxation. Both branches give 1 at t = share, so there is
    // no jump.
    if (t < share) return SmoothStep(t / share);
    return 1.0f - SmoothStep((t - share) / (1.0f - share));
}

void JellyfishAnimator::CrossFade(std::string_view stateName, float transitionDuration, int layer,
                                  float normalizedTimeOffset) {
    if (layer != 0) {
        engine::Log::Error("JellyfishAnimator.CrossFade: no layer " + std::to_string(layer) + " on " + Name());
        return;
    }
    const int target = FindState(stateName);
    if (target < 0) {
        engine::Log::Error("JellyfishAnimator.CrossFade: no state \"" + std::string(stateName) + "\" on " + Name());
        return;
    }
    // A fade needs a state to fade from; the first state to play switches at once whatever
    // duration is asked for.
    const bool fade = transitionDuration > 0.0f && _current >= 0;
    if (fade) {
        // Fade out from what is showing now: the current state, not a transition's old source.
        _from = _current;
        _fromTime = _time;
        _fadeElapsed = 0.0f;
        _fadeDuration = transitionDuration;
    } else {
        _from = -1;
    }
    _current = target;
    // The offset is a share of the cycle while _time is in seconds: 0.25 of a 3 s period starts at
    // 0.75 s.
    _time = Wrap01(normalizedTimeOffset) * _states[target].period;
    // A direct switch is shown immediately. A fade needs no write here, since at its start the old
    // pose still has full weight.
    if (!fade) Apply(Sample(_current, _time));
}

JellyfishAnimator::Pose JellyfishAnimator::Sample(int state, float time) const {
    const JellyfishSwimState& s = _states[state];
    const float t = Wrap01(time / s.period);
    Pose pose;
    const float c = Contraction(t, s.contractionShare);
    pose.bellContraction = c;
    // At full contraction a bellSqueeze of 0.14 scales X and Z to 0.86, and a bellStretch of 0.08
    // scales Y to 1.08.
    const float radial = 1.0f - s.bellSqueeze * c;
    pose.bellScale = {radial, 1.0f + s.bellStretch * c, radial};
    pose.surge = s.surge * c;
    for (size_t i = 0; i < _trailing.size(); ++i) {
        const Trailing& tr = _trailing[i];
        // The rim pulls the tentacles inward and lengthens them a moment after the bell closes.
        const float cl = Contraction(t - tr.lag, s.contractionShare);
        // Trailing parts narrow by 60 percent of the bell's squeeze: 0.14 gives a scale of 0.916
        // at the peak.
        const float r = 1.0f - 0.6f * s.bellSqueeze * cl;
        pose.trailScale[i] = {r, 1.0f + s.trailStretch * cl, r};
        const float a = TwoPi * (t - tr.lag + tr.swayPhase);
        // Sine on one axis and a smaller cosine on the other make the part circle in an ellipse
        // instead of swinging in one plane: a sway of 5 gives up to 5 degrees about X and 3 about
        // Z.
        pose.trailSway[i] = {s.sway * std::sin(a), 0.6f * s.sway * std::cos(a)};
    }
    return pose;
}

JellyfishAnimator::Pose JellyfishAnimator::Blend(const Pose& a, const Pose& b, float weight) {
    const float w = engine::Mathf::Clamp01(weight);
    Pose p;
    p.bellScale = glm::mix(a.bellScale, b.bellScale, w);
    p.surge = glm::mix(a.surge, b.surge, w);
    p.bellContraction = glm::mix(a.bellContraction, b.bellContraction, w);
    // Mixes the unused slots as well; Apply reads only as many as there are trailing parts.
    for (int i = 0; i < MaxTrailingParts; ++i) {
        p.trailScale[i] = glm::mix(a.trailScale[i], b.trailScale[i], w);
        p.trailSway[i] = glm::mix(a.trailSway[i], b.trailSway[i], w);
    }
    return p;
}

void JellyfishAnimator::Apply(const Pose& pose) {
    _bellContraction = pose.bellContraction;
    if (engine::GameObject* bell = _bell.object.Get())
        bell->GetTransform().SetLocalScale(_bell.baseScale * pose.bellScale);
    // The offset is rotated by the body's current local rotation, so the surge runs along the
    // tilted bell's axis and not along the parent's +Y.
    if (engine::GameObject* body = _body.object.Get())
        body->GetTransform().SetLocalPosition(_body.basePosition +
                                              body->GetTransform().LocalRotation() * glm::vec3(0, pose.surge, 0));
    for (size_t i = 0; i < _trailing.size(); ++i) {
        const Trailing& tr = _trailing[i];
        engine::GameObject* go = tr.part.object.Get();
        if (!go) continue;
        engine::Transform& t = go->GetTransform();
        t.SetLocalScale(tr.part.baseScale * pose.trailScale[i]);
        // The sway is multiplied on the right of the rest rotation, so it turns about the part's
        // own axes.
        t.SetLocalRotation(tr.part.baseRotation *
                           engine::Mathf::Euler({pose.trailSway[i].x, 0.0f, pose.trailSway[i].y}));
    }
}

void JellyfishAnimator::Awake() {
    _awake = true;
    PlayDefaultState();
}

glm::vec3 JellyfishAnimator::BellAxis(const glm::vec3& heading, const glm::vec3& viewForward) {
    constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
    // Share of a heading along the line of sight that still leans the bell: a bell tipped towards
    // the camera shows as a disc, so it hardly leans that way.
    constexpr float DepthLean = 0.2f;
    // Share of the lean a jellyfish keeps when it sinks straight down (it drifts down upright).
    constexpr float SinkingLean = 0.4f;
    const float length = glm::length(heading);
    // Written as a negated comparison so that a NaN length also returns Up.
    if (!(length > 1e-6f)) return Up;
    const glm::vec3 f = heading / length;
    glm::vec3 lean{f.x, 0.0f, f.z};
    const glm::vec3 view{viewForward.x, 0.0f, viewForward.z};
    // With no camera, or one looking straight up or down, there is no horizontal line of sight and
    // the lean is left whole.
    if (glm::length(view) > 1e-3f) {
        const glm::vec3 c = glm::normalize(view);
        // Takes away 80 percent of the lean along the line of sight. A level heading straight at
        // the camera keeps 0.2, which tilts the bell by 10 degrees instead of 50.
        lean -= (1.0f - DepthLean) * glm::dot(lean, c) * c;
    }
    float amount = std::min(glm::length(lean), 1.0f);
    // The reduction grows with the steepness of the descent. A heading of 0.8 across the view and
    // -0.6 down has its amount scaled by 0.64 to 0.512, a tilt of about 25.6 degrees.
    if (f.y < 0.0f) amount *= 1.0f + (SinkingLean - 1.0f) * (-f.y);
    // A heading straight up or down has no horizontal part, and normalising a zero lean below
    // would give NaN.
    if (amount < 1e-6f) return Up;
    const float tilt = glm::radians(MaxTiltDegrees) * amount;
    return std::cos(tilt) * Up + std::sin(tilt) * glm::normalize(lean);
}

void JellyfishAnimator::FollowHeading(float dt) {
    engine::GameObject* body = _body.object.Get();
    if (!body) return;
    const glm::quat heading = GetTransform().Rotation();
    const engine::Camera* camera = engine::Camera::Main();
    const glm::vec3 view = camera ? camera->GetTransform().Forward() : glm::vec3(0.0f);
    // The shortest turn from upright: the axis never tips past MaxTiltDegrees, so it is smooth.
    const glm::quat wanted = FromUpright(BellAxis(GetTransform().Forward(), view));
    // The first call takes the wanted attitude directly, so a new jellyfish does not swing into
    // place from upright.
    if (!_bodyAttitudeKnown) {
        _bodyWorldRotation = wanted;
        _bodyAttitudeKnown = true;
    } else {
        // The exponential makes the lag independent of the frame rate: after 0.35 s about 63
        // percent of the turn is done, however many frames that took. A negative dt counts as
        // zero.
        const float follow = 1.0f - std::exp(-std::max(dt, 0.0f) / TurnLagSeconds);
        _bodyWorldRotation = glm::normalize(engine::Mathf::Slerp(_bodyWorldRotation, wanted, follow));
    }
    // Undoes this object's own rotation so that the body ends up at the world attitude. This holds
    // only while the body's parent has the same rotation as this object.
    body->GetTransform().SetLocalRotation(glm::inverse(heading) * _bodyWorldRotation);
}

void JellyfishAnimator::Update() {
    FollowHeading(engine::Time::DeltaTime());
    const float dt = engine::Time::DeltaTime() * drawnMotionSpeed;
    if (_current < 0) return;
    // Reduced motion holds the bell's pulse still.
    _time = std::fmod(_time + dt * engine::Motion::SwayScale(), _states[_current].period);
    Pose pose = Sample(_current, _time);
    if (_from >= 0) {
        _fromTime = std::fmod(_fromTime + dt, _states[_from].period);
        _fadeElapsed += dt;
        if (_fadeElapsed >= _fadeDuration)
            _from = -1;
        else
            pose = Blend(Sample(_from, _fromTime), pose, _fadeElapsed / _fadeDuration);
    }
    Apply(pose);
}

}  // namespace Aquarium::Presentation
