#pragma once
// The seven light colours of the tank. The values are stored; the cycle order is ColorHolder's.
#include <cstdint>

namespace Aquarium::Domain {

enum class ColorName : std::int32_t { Red = 0, Blue = 1, Green = 2, Cyan = 3, Yellow = 4, Magenta = 5, White = 6 };

}  // namespace Aquarium::Domain
