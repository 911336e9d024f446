#pragma once
// The engine's random numbers: one stream per runtime (a service), seeded from the system when the
// runtime is made unless Seed() fixes it. Every random choice of the game and the engine draws from
// it, directly or through a generator seeded with NextSeed(), so one seed (the program's --seed)
// makes a whole run repeatable. With no runtime alive the calls draw from a stream of the process.
// Main loop only, NOT thread-safe: a worker thread that needs random numbers keeps a generator of
// its own, seeded with NextSeed() on the main loop.
#include <compare>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

/// A random 128-bit identifier, ordered so that it can serve as a sort key.
struct Guid128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend constexpr auto operator<=>(const Guid128&, const Guid128&) = default;
};

class Random {
public:
    /// Restarts the live runtime's sequence from `seed`.
    static void Seed(std::uint64_t seed);
    /// A seed for a generator of its own (a particle system's), drawn from the stream.
    static std::uint64_t NextSeed();
    /// A uniform integer in [min, max): max is exclusive. Yields min when max <= min.
    static int Range(int min, int max);
    /// A uniform float in [min, max], both ends included; the bounds may come in either order.
    static float Range(float min, float max);
    /// A uniform float in [0, 1], both ends included.
    static float Value();
    /// A uniform point inside the sphere of radius 1 around the origin.
    static glm::vec3 InsideUnitSphere();
    /// A fresh random 128-bit value (128 random bits; not a formatted version-4 identifier).
    static Guid128 Guid();
};

}  // namespace engine
