/*
 * Converts a score to money by integer division, so 250 earns 2 and 1000 already reaches the cap.
 */
#include "game/domain/PuzzleResultCalculator.h"

#include <algorithm>

#include "game/util/GameConstants.h"

namespace Aquarium::Domain {

std::int32_t PuzzleResultCalculator::CalcMoney(std::int32_t score) const {
    const std::int32_t money = score < 100 ? 1 : score / 100;
    return std::min(money, GameConstants::PuzzleMoneyMax);
}

}  // namespace Aquarium::Domain
