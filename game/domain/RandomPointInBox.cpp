#include "game/domain/RandomPointInBox.h"

#include "engine/core/Random.h"

namespace Aquarium::Domain {

glm::vec3 RandomPointInBox::GetRandomPointInBox(const glm::vec3& cubeSize) const {
    // Drawn one per statement so the order x, y, z is fixed (argument order is not).
    const int a = engine::Random::Range(min, max);
    const int b = engine::Random::Range(min, max);
    const int c = engine::Random::Range(min, max);
    return {cubeSize.x * a + offset.x, cubeSize.y * b + offset.y, cubeSize.z * c + offset.z};
}

}  // namespace Aquarium::Domain
