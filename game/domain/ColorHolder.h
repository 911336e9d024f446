#pragma once
// The spot-light colour cycle: red, cyan, blue, green, yellow, magenta, white, then red again.
// The list order is not the order of the ColorName values.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "game/domain/ColorName.h"

namespace Aquarium::Domain {

/// A named colour (RGBA 0..1).
struct ColorDefinition {
    ColorDefinition() = default;
    ColorDefinition(Domain::ColorName name, const glm::vec4& value) : ColorName(name), color(value) {}

    Domain::ColorName ColorName = Domain::ColorName::Red;
    glm::vec4 color{1.0f, 0.0f, 0.0f, 1.0f};
};

class ColorHolder {
public:
    /// The tank's yellow, (255, 235, 4) / 255.
    static constexpr glm::vec4 Yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    /// Fills the cycle in its fixed order, at position 0 (red).
    ColorHolder();

    /// The entry at the current position.
    [[nodiscard]] ColorDefinition GetCurrentColor() const { return _colorList[static_cast<size_t>(currentIndex)]; }
    /// Moves one position on (from the last back to the first) and returns that entry.
    ColorDefinition NextColor();
    [[nodiscard]] std::int32_t CurrentIndex() const { return currentIndex; }
    [[nodiscard]] const std::vector<ColorDefinition>& Colors() const { return _colorList; }

private:
    std::vector<ColorDefinition> _colorList;
    std::int32_t currentIndex = 0;
};

}  // namespace Aquarium::Domain
