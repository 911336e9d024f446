#pragma once
// Random jitter on a coarse grid: each axis takes one of eight steps (-4..3) of the cube size, so
// jellyfish placed near one marker never quite overlap and never drift far from it.
#include <glm/glm.hpp>

namespace Aquarium::Domain {

class RandomPointInBox {
public:
    /// Smallest and (excluded) largest grid step on each axis.
    static constexpr int min = -4;
    static constexpr int max = 4;

    /// Step sizes used by the parameterless overload.
    glm::vec3 _defaultCubeSize{0.7f, 0.5f, 0.2f};
    /// Added to every point.
    glm::vec3 offset{0.0f};

    /// (size.x * a, size.y * b, size.z * c) + offset with a, b, c drawn from -4..3 in the order x, y, z.
    [[nodiscard]] glm::vec3 GetRandomPointInBox(const glm::vec3& cubeSize) const;
    /// The same with the default cube size.
    [[nodiscard]] glm::vec3 GetRandomPointInBox() const { return GetRandomPointInBox(_defaultCubeSize); }
};

}  // namespace Aquarium::Domain
