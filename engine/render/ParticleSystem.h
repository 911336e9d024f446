#pragma once
// A simple particle effect: particles are emitted at a rate and in bursts during `duration`
// seconds (repeating when looping), fly straight with optional gravity, fade out over their
// lifetime and are drawn as camera-facing quads with the system's material (additive soft dots by
// default). Particles live in world space: moving the emitter does not drag them along.
//
// The system stops by itself when it does not loop: emission ends after `duration`, and once the
// last particle has died the stop action runs (Destroy removes the object at the end of the frame,
// so an effect copy cleans itself up). The simulation advances in Update by the frame's time.
#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleShape { Sphere, Cone };

/// A value drawn uniformly between min and max for each particle (equal for a constant).
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally as a plain number
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 0;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};  // start colour; the fade is applied when drawn
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        MinMax startLifetime = 5.0f;
        MinMax startSpeed = 5.0f;
        MinMax startSize = 1.0f;
        glm::vec4 startColor{1.0f};
        /// Multiplies the world's 9.81 downward acceleration.
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
        bool playOnAwake = true;
        ParticleStopAction stopAction = ParticleStopAction::None;
        /// Alpha goes linearly from full to 0 over each particle's life.
        bool fadeOut = true;
        /// Size factor reached at the end of each particle's life (1 = constant size).
        float endSizeFactor = 1.0f;
    };
    struct EmissionModule {
        float rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        ParticleShape shape = ParticleShape::Cone;
        float angle = 25.0f;  // cone half angle in degrees, around the object's forward
        float radius = 0.0f;  // emission from within this radius of the object's position
    };

    ParticleSystem();

    [[nodiscard]] MainModule& Main() { return _main; }
    [[nodiscard]] const MainModule& Main() const { return _main; }
    [[nodiscard]] EmissionModule& Emission() { return _emission; }
    [[nodiscard]] ShapeModule& Shape() { return _shape; }

    /// Starts (or restarts) emission from the beginning of a cycle.
    void Play();
    /// Stops emitting; live particles play out unless clear is set. The stop action follows once
    /// no particle is left.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear() { _particles.clear(); }
    /// Emits count particles now.
    void Emit(int count);
    /// Advances the system by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    /// True while emitting.
    [[nodiscard]] bool IsPlaying() const { return _emitting; }
    /// True while emitting or while any particle is alive.
    [[nodiscard]] bool IsAlive() const { return _emitting || !_particles.empty(); }
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(_particles.size()); }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }
    /// Fixes the random sequence (tests, repeatable effects).
    void SetRandomSeed(unsigned seed) { _rng.seed(seed); }

    /// Colour and size of a particle as drawn now (fade and size over lifetime applied).
    [[nodiscard]] glm::vec4 DrawColor(const Particle& p) const;
    [[nodiscard]] float DrawSize(const Particle& p) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float Draw(const MinMax& range);
    glm::vec3 RandomDirection();
    void RunStopAction();

    MainModule _main;
    EmissionModule _emission;
    ShapeModule _shape;
    std::vector<Particle> _particles;
    std::vector<bool> _burstFired;
    std::mt19937 _rng{static_cast<std::uint32_t>(Random::NextSeed())};  // from the run's seeded stream
    float _cycleTime = 0.0f;
    float _emitDebt = 0.0f;
    bool _emitting = false;
    bool _played = false;  // a play began and its stop action has not run yet
};

}  // namespace engine
