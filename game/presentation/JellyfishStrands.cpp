/*
 * Each late update samples the body's motion into a short history, then rebuilds the strand meshes
 * from their rest shapes. Record writes the history and At reads it back at a given delay. Bend
 * turns those delayed samples into a table of leans from root to tip, and Offset turns a lean plus
 * sway and flare into the shift of a vertex. Record has to run before Bend, because delays are
 * counted back from the clock it advances.
 */
#include "game/presentation/JellyfishStrands.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Motion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/JellyfishAnimator.h"

namespace Aquarium::Presentation {
namespace {

constexpr float TwoPi = 6.28318530717959f;
// Steps along a strand at which the late motion is looked up; vertices between take the mix.
constexpr int AlongSteps = 16;
// A strand streams back along the axis less than across it: it hangs by its own weight.
constexpr float AxialShare = 0.4f;
// Faster than this (body units per second) is a jump, not a swim: the strands do not whip.
constexpr float JumpSpeed = 25.0f;

// Shortens a vector without changing its direction; a zero vector passes through undivided.
glm::vec3 ClampLength(const glm::vec3& v, float most) {
    const float length = glm::length(v);
    return length > most ? v * (most / length) : v;
}

}  // namespace

// Sway and flare grow with `along`, so a root only feels the lean. The sideways swing and the
// half-sized radial one are a quarter turn apart, which makes a tip circle in a flat ellipse.
glm::vec3 JellyfishStrands::Offset(float along, float angle, float depth, const glm::vec3& lean, float swayPhase,
                                   float contraction, const JellyfishStrandMotion& motion, float swayScale) {
    const glm::vec3 radial{std::cos(angle), 0.0f, std::sin(angle)};
    const glm::vec3 side{-radial.z, 0.0f, radial.x};
    const float sway = motion.sway * swayScale * along;
    glm::vec3 turn = lean + side * (sway * std::sin(swayPhase)) + radial * (0.5f * sway * std::cos(swayPhase)) +
                     radial * (motion.flare * swayScale * along * contraction);
    // Limits lean, sway and flare together, before depth scales them.
    turn = ClampLength(turn, MaxLean);
    glm::vec3 offset = depth * turn;
    // Leaning sideways lifts the point a little, so the strand bends rather than stretches.
    const float across = std::min(turn.x * turn.x + turn.z * turn.z, 0.8f);
    // With a turn of 0.6 across and a depth of 1, the lift is 1 - sqrt(1 - 0.36) = 0.2: the point
    // hangs 0.8 down and 0.6 out, still 1 from its root.
    offset.y += depth * (1.0f - std::sqrt(1.0f - across));
    return offset;
}

void JellyfishStrands::SetBody(engine::GameObject* body, const JellyfishAnimator* animator) {
    _body = body;
    // Held as a plain pointer and read every frame, so the animator must stay alive while it is
    // set here.
    _animator = animator;
    // Keeps the distance between the old body and the new one from counting as speed.
    _hasLast = false;
}

void JellyfishStrands::AddPart(engine::MeshRenderer* renderer, std::shared_ptr<const JellyfishStrandLevels> levels,
                               const JellyfishStrandMotion& motion) {
    _parts.push_back({renderer, std::move(levels), motion, {}});
}

void JellyfishStrands::Record(float dt) {
    engine::GameObject* body = _body.Get();
    if (!body) return;
    const engine::Transform& t = body->GetTransform();
    const glm::vec3 origin = t.Position(), below = t.TransformPoint({0.0f, -1.0f, 0.0f});
    Sample s;
    s.contraction = _animator ? _animator->BellContraction() : 0.0f;
    if (_hasLast && dt > 0.0f) {
        const float unit = std::max(glm::distance(origin, below), 1e-4f);  // one body unit in the world
        s.velocity = (origin - _lastOrigin) / dt;
        // Subtracting the origin's velocity leaves only the turning: a body that glides without
        // rotating has no shear.
        s.shear = (below - _lastBelow) / dt - s.velocity;
        // The limit scales with the body: at 0.5 world units per body unit it is 12.5 world units
        // per second. The new position is still stored below, so the next frame measures from
        // where the jump ended.
        if (glm::length(s.velocity) > JumpSpeed * unit || glm::length(s.shear) > JumpSpeed * unit) {
            s.velocity = s.shear = glm::vec3(0.0f);
        }
    }
    _lastOrigin = origin;
    _lastBelow = below;
    _hasLast = true;
    _clock += dt;
    s.time = _clock;
    _history.push_back(s);
    const auto old = std::find_if(_history.begin(), _history.end(),
                                  [this](const Sample& x) { return x.time >= _clock - HistorySeconds; });
    // Keeps one sample older than the window so At can still mix across its edge. With samples at
    // 0.1, 0.2 and 0.3 and a cutoff of 0.25, only 0.1 goes.
    if (old != _history.begin() && old != _history.end()) _history.erase(_history.begin(), old - 1);
}

// Mixes the two samples around the wanted moment. With samples at 1.0 and 1.1 and the clock at
// 1.1, a delay of 0.025 gives a weight of 0.75 towards the later one. Delays reaching past the
// history get its oldest sample, and an empty history gives no motion.
JellyfishStrands::Sample JellyfishStrands::At(float ago) const {
    if (_history.empty()) return {};
    const float when = _clock - std::max(ago, 0.0f);
    if (when <= _history.front().time) return _history.front();
    for (size_t i = _history.size() - 1; i > 0; --i) {
        const Sample& a = _history[i - 1];
        const Sample& b = _history[i];
        if (a.time > when) continue;
        const float w = b.time > a.time ? (when - a.time) / (b.time - a.time) : 1.0f;
        Sample s;
        s.time = when;
        s.velocity = glm::mix(a.velocity, b.velocity, w);
        s.shear = glm::mix(a.shear, b.shear, w);
        s.contraction = glm::mix(a.contraction, b.contraction, w);
        return s;
    }
    return _history.front();
}

void JellyfishStrands::Bend(Part& part, int level) {
    engine::MeshRenderer* renderer = part.renderer.Get();
    if (!renderer || !part.levels) return;
    const JellyfishStrandLevel& rest = (*part.levels)[static_cast<size_t>(level)];
    if (!rest.rest) return;
    auto& bent = part.bent[static_cast<size_t>(level)];
    // The copy is made the first time a level is drawn; afterwards only its positions are
    // rewritten, so the shared rest mesh is never touched.
    if (!bent) {
        bent = std::make_shared<engine::Mesh>();
        bent->SetName(rest.rest->Name());
        bent->SetNormals(rest.rest->Normals());
        bent->SetUvs(rest.rest->Uvs());
        bent->SetColors(rest.rest->Colors());
        bent->SetIndices(rest.rest->Indices());
    }

    // The late motion at each step down the strand, in the part's own units: how far it leans.
    const JellyfishStrandMotion& m = part.motion;
    // The 3x3 part drops the translation, because velocities are directions and must not shift
    // with the part's position.
    const glm::mat3 toPart{renderer->GetTransform().WorldToLocalMatrix()};
    const float pulse = _animator ? _animator->NormalizedTime() : 0.0f;
    std::array<glm::vec3, AlongSteps + 1> lean{};
    std::array<float, AlongSteps + 1> contraction{};
    for (int k = 0; k <= AlongSteps; ++k) {
        const float delay = m.lagSeconds * static_cast<float>(k) / AlongSteps;
        const Sample s = At(delay);
        // The minus sign makes the strand trail behind the motion. Shear times delay is roughly
        // how far a point one unit down has swung in that time, so the root, with no delay, gets
        // no turn lag.
        glm::vec3 l = -(m.drag * (toPart * s.velocity) + m.turnLag * delay * (toPart * s.shear));
        l.y *= AxialShare;
        lean[static_cast<size_t>(k)] = ClampLength(l, MaxLean);
        contraction[static_cast<size_t>(k)] = s.contraction;
    }

    const float swayScale = engine::Motion::SwayScale();
    const std::vector<glm::vec3>& from = rest.rest->Positions();
    _scratch.resize(from.size());
    // A share of -1 lies outside 0..1, so the first vertex works out its own offset.
    glm::vec3 lastBend{-1.0f}, lastOffset{0.0f};
    for (size_t i = 0; i < from.size(); ++i) {
        // A vertex without bend data gets depth 0 and stays at rest.
        const glm::vec3 b = i < rest.bend.size() ? rest.bend[i] : glm::vec3(0.0f);
        if (b != lastBend) {
            // Vertices of one row of a strand share their bend: work it out once per row.
            const float f = std::clamp(b.x, 0.0f, 1.0f) * AlongSteps;
            // At the tip f is 16; the cap gives k = 15 and w = 1, which reads the last entry
            // without running past it.
            const int k = std::min(static_cast<int>(f), AlongSteps - 1);
            const float w = f - static_cast<float>(k);
            const glm::vec3 l = glm::mix(lean[static_cast<size_t>(k)], lean[static_cast<size_t>(k + 1)], w);
            const float c = glm::mix(contraction[static_cast<size_t>(k)], contraction[static_cast<size_t>(k + 1)], w);
            // Subtracting the share makes the sway travel downwards. When the pulse wraps from 1
            // to 0 the phase shifts by a full circle, so the sway doesn't jump. The angle term
            // keeps neighbouring strands out of step.
            const float phase = TwoPi * (pulse - m.waves * b.x) + 2.0f * b.y;
            lastOffset = b.z > 0.0f ? Offset(b.x, b.y, b.z, l, phase, c, m, swayScale) : glm::vec3(0.0f);
            lastBend = b;
        }
        _scratch[i] = from[i] + lastOffset;
    }
    bent->SetPositions(_scratch);
    if (renderer->GetMesh() != bent) renderer->SetMesh(bent);
}

void JellyfishStrands::OnEnable() {
    // Times are only compared with each other, so the clock can run on while the samples are
    // dropped.
    _history.clear();
    _hasLast = false;
}

void JellyfishStrands::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    Record(dt);
    const JellyfishLod* lod = GetGameObject().GetComponent<JellyfishLod>();
    const int level = lod ? lod->Level() : 0;
    // A still frame (paused, or nothing moved) keeps the strands as they are.
    if (dt <= 0.0f && level == _level) return;
    _level = level;
    for (Part& part : _parts) Bend(part, level);
}

}  // namespace Aquarium::Presentation
