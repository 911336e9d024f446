/*
 * Steps through a fixed list of seven colours with an index that wraps, so it stays inside the
 * list.
 */
#include "game/domain/ColorHolder.h"

namespace Aquarium::Domain {

ColorHolder::ColorHolder()
    : _colorList{
          {ColorName::Red, {1, 0, 0, 1}},   {ColorName::Cyan, {0, 1, 1, 1}}, {ColorName::Blue, {0, 0, 1, 1}},
          {ColorName::Green, {0, 1, 0, 1}}, {ColorName::Yellow, Yellow},     {ColorName::Magenta, {1, 0, 1, 1}},
          {ColorName::White, {1, 1, 1, 1}},
      } {}

ColorDefinition ColorHolder::NextColor() {
    // From index 6 the sum is 7, and 7 % 7 leads back to 0.
    currentIndex = (currentIndex + 1) % static_cast<std::int32_t>(_colorList.size());
    return GetCurrentColor();
}

}  // namespace Aquarium::Domain
