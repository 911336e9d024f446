/*
 * Spawns, moves and retires particles on the CPU. Simulate first ages and moves live particles,
 * then removes expired ones, then fires due bursts and rate-based emission through Emit, and last
 * checks whether the stop action is due. Play resets the cycle state that Simulate advances. The
 * random draws share one generator, so their order shapes what a given seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr float Gravity = 9.81f;

// Built on the first call, then shared by the systems that keep the default material.
const std::shared_ptr<Texture2D>& DefaultSprite() {
    static const std::shared_ptr<Texture2D> sprite = Texture2D::SoftDot(32);
    return sprite;
}

}  // namespace

ParticleSystem::ParticleSystem() {
    auto material = std::make_shared<Material>(ShaderKind::Particle);
    material->SetMainTexture(DefaultSprite());
    SetMaterial(std::move(material));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Enabling again restarts playback, unless a cycle is still emitting; that one carries on from
    // its current time.
    if (_main.playOnAwake && !_emitting) Play();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
    _cycleTime = 0.0f;
    _emitDebt = 0.0f;
    _burstFired.assign(_emission.bursts.size(), false);
    _emitting = true;
    _played = true;
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) Clear();
}

float ParticleSystem::Draw(const MinMax& range) {
    // An equal or inverted range yields min without consuming a random number; the distribution
    // itself requires min <= max.
    if (range.max <= range.min) return range.min;
    return std::uniform_real_distribution<float>(range.min, range.max)(_rng);
}

glm::vec3 ParticleSystem::RandomDirection() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    if (_shape.shape == ParticleShape::Sphere) {
        // Uniform z with a uniform angle spreads directions evenly over the sphere, without
        // crowding at the poles.
        float z = unit(_rng) * 2.0f - 1.0f;
        float phi = unit(_rng) * 2.0f * 3.14159265f;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(phi), r * std::sin(phi), z};
    }
    // Uniform over the spherical cap of the cone around +Z, then into world space.
    float cosMax = std::cos(Mathf::Clamp(_shape.angle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // For a 25 degree half angle cosMax is about 0.906, so z falls between 0.906 and 1; at 180
    // degrees it covers the whole sphere.
    float z = 1.0f - unit(_rng) * (1.0f - cosMax);
    float phi = unit(_rng) * 2.0f * 3.14159265f;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return GetTransform().Rotation() * glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
}

void ParticleSystem::Emit(int count) {
    const glm::vec3 origin = GetTransform().Position();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Particles beyond maxParticles are dropped, not queued for later.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _main.maxParticles; ++i) {
        Particle p;
        glm::vec3 dir = RandomDirection();
        if (_shape.shape == ParticleShape::Sphere) dir = glm::normalize(dir);
        // The cube root keeps density even through the volume; a plain uniform factor would crowd
        // particles near the centre.
        p.position = origin + dir * (_shape.radius * std::cbrt(unit(_rng)));
        p.velocity = dir * Draw(_main.startSpeed);
        p.size = Draw(_main.startSize);
        // The floor keeps age / lifetime in DrawColor and DrawSize from dividing by zero.
        p.lifetime = std::max(Draw(_main.startLifetime), 1e-4f);
        p.color = _main.startColor;
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(dt, 0.0f);
    const glm::vec3 g(0.0f, -Gravity * _main.gravityModifier, 0.0f);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their places under maxParticles for this step's new
    // particles.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        const float duration = std::max(_main.duration, 1e-3f);
        const float before = _cycleTime;
        _cycleTime += dt;
        // Bursts may have been added through Emission() since Play; the new entries start as not
        // fired.
        _burstFired.resize(_emission.bursts.size(), false);
        for (size_t i = 0; i < _emission.bursts.size(); ++i) {
            // Compared before the cycle time wraps, so a burst near the end still fires. One set
            // later than duration never does.
            if (!_burstFired[i] && _emission.bursts[i].time <= _cycleTime && _emission.bursts[i].time <= duration) {
                _burstFired[i] = true;
                Emit(_emission.bursts[i].count);
            }
        }
        // Only the part of this step that lies inside the cycle emits, unless the cycle repeats.
        float emitting = _main.loop ? dt : std::max(0.0f, std::min(_cycleTime, duration) - before);
        _emitDebt += std::max(_emission.rateOverTime, 0.0f) * emitting;
        // Whole particles are emitted and the fraction is carried over: at 10 per second and 0.016
        // s steps the debt grows by 0.16, reaches 1.12 on the seventh step, emits one and keeps
        // 0.12.
        int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        Emit(n);
        if (_cycleTime >= duration) {
            if (_main.loop) {
                // The overshoot is kept so cycles don't drift: 5.02 s in a 5 s cycle continues at
                // 0.02 s.
                _cycleTime = std::fmod(_cycleTime, duration);
                _burstFired.assign(_emission.bursts.size(), false);
            } else {
                _emitting = false;
            }
        }
    }
    if (_played && !_emitting && _particles.empty()) RunStopAction();
}

void ParticleSystem::RunStopAction() {
    // Cleared first so the action runs once per Play; particles from Emit alone never trigger it.
    _played = false;
    switch (_main.stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            GetGameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Object::Destroy(&GetGameObject());
            break;
    }
}

glm::vec4 ParticleSystem::DrawColor(const Particle& p) const {
    glm::vec4 c = p.color;
    if (_main.fadeOut) c.a *= Mathf::Clamp01(1.0f - p.age / p.lifetime);
    return c;
}

float ParticleSystem::DrawSize(const Particle& p) const {
    float t = Mathf::Clamp01(p.age / p.lifetime);
    // Linear over the particle's life: with endSizeFactor 3, a particle halfway through is drawn
    // at twice its start size.
    return p.size * (1.0f + (_main.endSizeFactor - 1.0f) * t);
}

}  // namespace engine
