#pragma once
// What a mini-game score earns in money. No screen uses it yet; the mini-game's installer is empty.
#include <cstdint>

namespace Aquarium::Domain {

class IPuzzleResultCalculator {
public:
    virtual ~IPuzzleResultCalculator() = default;
    /// Money earned by `score`, at least 1 and at most GameConstants::PuzzleMoneyMax.
    virtual std::int32_t CalcMoney(std::int32_t score) const = 0;
};

}  // namespace Aquarium::Domain
