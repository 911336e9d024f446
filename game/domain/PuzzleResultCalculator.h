#pragma once
#include "game/domain/IPuzzleResultCalculator.h"

namespace Aquarium::Domain {

class PuzzleResultCalculator final : public IPuzzleResultCalculator {
public:
    /// 1 below a score of 100 (negatives included), else score / 100 truncated; capped at 10.
    std::int32_t CalcMoney(std::int32_t score) const override;
};

}  // namespace Aquarium::Domain
