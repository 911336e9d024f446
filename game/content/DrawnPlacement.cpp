#include "game/content/DrawnPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/content/DrawnSize.h"
#include "game/content/TankContent.h"
#include "game/content/TankFraming.h"
#include "game/domain/Homing.h"
#include "game/presentation/JellyfishAnimator.h"

namespace Aquarium::Content {
namespace {

// Room kept between a drawn bell's centre and the open water's edges, in grown bell radii: its own
// half width at the sides and above, its arms below (and the sand, which rises towards the back).
constexpr float SideRoom = 1.1f, TopRoom = 1.3f, BottomRoom = 2.2f;
constexpr float GrownBellRadius = 2.0f * 1.4f;  // model units times the model's scale
// The plane the open water is measured on lies a little in front of the centre, where the nearer
// jellyfish are: they then keep inside the picture too.
constexpr float MeasuredDepth = -2.0f;
// The wander space's depth is drawn shallower: the jellyfish keep similar sizes on screen.
constexpr float DepthShare = 0.7f;
// A bell's model is about this many of its own units in radius; neighbours keep this many radii
// apart across the view, counting up and down as half (the arms below take that room).
constexpr float BellUnits = 2.0f;
constexpr float Clearance = 2.5f, VerticalWeight = 0.5f;
// While a jellyfish turns on the spot (it only sets off once it faces its target), or swims
// towards or away from the camera, its drawn model swims a slow loop across the view round its
// place, of this radius (flatter up and down), at the jellyfish's own speed, in spurts with each
// pulse; the loop grows and shrinks over a few seconds as the jellyfish stops and sets off.
constexpr float LoopRadius = 1.2f, LoopFlatness = 0.6f, LoopEaseSeconds = 3.0f;
// The push eases in over this many seconds, and grows to at most this many radii.
constexpr float PushSeconds = 1.5f, LargestPush = 4.0f;

glm::vec3 BodyPlace(engine::GameObject& jellyfish, engine::GameObject*& body) {
    body = nullptr;
    for (engine::Transform* t : jellyfish.GetTransform().Children())
        if (t->GetGameObject().Name() == "Body") body = &t->GetGameObject();
    return jellyfish.GetTransform().Position();
}

struct Spread {
    glm::vec2 centre{0.0f}, half{1.0f};
};

Spread SpreadFor(float aspect) {
    static float lastAspect = -1.0f;
    static Spread last;
    if (aspect == lastAspect) return last;
    TankFraming::Fit::Area a = TankFraming::FitFor(aspect).OpenWaterAt(MeasuredDepth);
    const float r = GrownBellRadius * DrawnSize::ViewScaleFor(aspect);
    a.low.y = std::max(a.low.y, SandLevel + 0.5f);
    const glm::vec2 low = a.low + r * glm::vec2(SideRoom, BottomRoom), high = a.high - r * glm::vec2(SideRoom, TopRoom);
    last.centre = 0.5f * (low + high);
    last.half = glm::max(0.5f * (high - low), glm::vec2(1.0f));
    lastAspect = aspect;
    return last;
}

// 0 at the centre, `reach` at the wander targets' end (u = 1), levelling off towards 1.1 reach:
// the crowded middle of the wander space is drawn widest apart.
float Soft(float u, float steepness, float reach) { return reach * std::tanh(steepness * u) / std::tanh(steepness); }

}  // namespace

glm::vec3 DrawnPlacement::SpreadPosition(const glm::vec3& p, float aspect) {
    const Spread s = SpreadFor(aspect);
    return {s.centre.x + s.half.x * Soft(p.x / WanderReach, 1.4f, StretchReach),
            s.centre.y + s.half.y * Soft(p.y / WanderReach, 1.2f, 0.9f * StretchReach), p.z * DepthShare};
}

void DrawnPlacement::Glide(Placed& p, engine::GameObject& jellyfish, const glm::vec3& at) {
    const float dt = std::max(engine::Time::DeltaTime(), 0.0f);
    const float speed = Presentation::JellyfishAnimator::DrawnMotionSpeed();
    const bool still = p.seen && glm::length(at - p.last) < 0.25f * Domain::Homing::DefaultSpeed * dt;
    if (!p.seen) p.loopPhase = 6.2831853f * static_cast<float>(p.order % 7) / 7.0f;
    p.last = at;
    if (dt <= 0.0f) return;
    // A jellyfish on its way already crosses the view by the share of its heading across it: the
    // loop makes up the rest, so across the view it drifts at about its own speed.
    const glm::vec3 forward = jellyfish.GetTransform().Forward();
    const float across = glm::length(glm::vec2(forward.x, forward.y));
    const float wanted = still ? 1.0f : std::max(0.0f, 1.0f - across);
    p.loopShare += (wanted - p.loopShare) * (1.0f - std::exp(-dt / LoopEaseSeconds));
    // Round the loop at the jellyfish's own speed, in spurts: 0.4 relaxed, 1.6 as the bell closes.
    const auto* animator = jellyfish.GetComponent<Presentation::JellyfishAnimator>();
    const float thrust = 0.4f + 1.2f * (animator ? animator->BellContraction() : 0.5f);
    p.loopPhase += thrust * (Domain::Homing::DefaultSpeed / LoopRadius) * dt * speed;
    p.loopPhase = std::fmod(p.loopPhase, 6.2831853f);
    p.glide = p.loopShare * LoopRadius * glm::vec3(std::cos(p.loopPhase), LoopFlatness * std::sin(p.loopPhase), 0.0f);
}

void DrawnPlacement::LateUpdate() {
    const float aspect = static_cast<float>(std::max(engine::Screen::Width(), 1)) /
                         static_cast<float>(std::max(engine::Screen::Height(), 1));
    // Keep what was known of jellyfish still here, in child order.
    std::vector<Placed> placed;
    std::vector<engine::GameObject*> bodies;
    for (engine::Transform* t : GetTransform().Children()) {
        engine::GameObject& jellyfish = t->GetGameObject();
        if (!jellyfish.ActiveInHierarchy()) continue;
        engine::GameObject* body = nullptr;
        const glm::vec3 at = BodyPlace(jellyfish, body);
        if (!body) continue;
        Placed p;
        p.order = placed.size();
        for (const Placed& old : _placed)
            if (old.jellyfish == &jellyfish) p = old;
        p.jellyfish = &jellyfish;
        Glide(p, jellyfish, at);
        p.drawn = SpreadPosition(at + p.glide, aspect);
        p.reach = BellUnits * body->GetTransform().LossyScale().x;
        placed.push_back(p);
        bodies.push_back(body);
    }

    // Where the push would settle: a few rounds of moving overlapping pairs apart.
    std::vector<glm::vec2> settled(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) settled[i] = glm::vec2(placed[i].drawn) + placed[i].push;
    for (int round = 0; round < 6; ++round)
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j) {
                glm::vec2 d = settled[i] - settled[j];
                d.y *= VerticalWeight;
                const float apart = Clearance * 0.5f * (placed[i].reach + placed[j].reach);
                const float length = glm::length(d);
                if (length >= apart) continue;
                glm::vec2 away = length > 1e-4f ? d / length : glm::vec2(i < j ? 1.0f : -1.0f, 0.0f);
                away.y /= VerticalWeight;
                const glm::vec2 step = 0.5f * (apart - length) * away;
                settled[i] += step;
                settled[j] -= step;
            }
    // A push never takes a jellyfish out of the open water.
    const Spread box = SpreadFor(aspect);
    for (glm::vec2& at : settled) at = glm::clamp(at, box.centre - box.half, box.centre + box.half);

    const float ease = 1.0f - std::exp(-std::max(engine::Time::DeltaTime(), 0.0f) / PushSeconds);
    for (size_t i = 0; i < placed.size(); ++i) {
        Placed& p = placed[i];
        glm::vec2 wanted = settled[i] - glm::vec2(p.drawn);
        const float most = LargestPush * p.reach;
        if (glm::length(wanted) > most) wanted *= most / glm::length(wanted);
        p.push += (wanted - p.push) * ease;

        engine::Transform& body = bodies[i]->GetTransform();
        // The animator writes the body's local place every frame it runs; when it did not, the
        // place it wrote last is still the base.
        if (!p.seen || body.LocalPosition() != p.writtenLocal) p.baseLocal = body.LocalPosition();
        const engine::Transform& root = p.jellyfish->GetTransform();
        const glm::vec3 offset = p.drawn + glm::vec3(p.push, 0.0f) - root.Position();
        body.SetPosition(root.TransformPoint(p.baseLocal) + offset);
        p.writtenLocal = body.LocalPosition();
        p.seen = true;
    }
    _placed = std::move(placed);
}

}  // namespace Aquarium::Content
