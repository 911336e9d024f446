#pragma once
// The amount earned while away. The daily bonus does not depend on the time away, so it is 0 and
// nothing asks for it yet.
#include <cstdint>

#include "engine/core/Component.h"

namespace Aquarium::Presentation {

class WelcomeBackCalculator : public engine::Component {
public:
    [[nodiscard]] std::uint64_t CalcEarnedCoin() const { return 0; }
};

}  // namespace Aquarium::Presentation
