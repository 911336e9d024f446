#include "engine/core/Random.h"

#include <algorithm>
#include <random>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

std::uint64_t SystemSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

struct RandomStream {
    std::mt19937_64 generator{SystemSeed()};
};

std::mt19937_64& Generator() {
    if (Runtime::HasCurrent()) return Runtime::Current().Service<RandomStream>().generator;
    static std::mt19937_64 outsideAnyRuntime{SystemSeed()};
    return outsideAnyRuntime;
}

// A uniform double in [0, 1], both ends included: 53 random bits over 2^53 - 1.
double UnitInclusive() {
    constexpr double scale = 1.0 / static_cast<double>((std::uint64_t{1} << 53) - 1);
    return static_cast<double>(Generator()() >> 11) * scale;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

std::uint64_t Random::NextSeed() { return Generator()(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<std::int64_t> distribution(min, static_cast<std::int64_t>(max) - 1);
    return static_cast<int>(distribution(Generator()));
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * UnitInclusive();
    // Rounding to float may step just past a bound; keep the promise of [min, max].
    return std::clamp(static_cast<float>(value), min, max);
}

float Random::Value() { return static_cast<float>(UnitInclusive()); }

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube keeps the density uniform.
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Guid128 Random::Guid() {
    const std::uint64_t high = Generator()();
    return {high, Generator()()};
}

}  // namespace engine
