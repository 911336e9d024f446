#pragma once
// Product ids the game relies on by number. The species index saved as "CurrentCreatureType"
// (1, 2, 3) maps one to one onto the three species ids (1, 8, 9).
#include <cstdint>

namespace Aquarium::Data {

class ProductId {
public:
    /// First jellyfish species, owned from the start.
    static constexpr std::int32_t ProductId_Jellyfish = 1;
    /// Second jellyfish species.
    static constexpr std::int32_t ProductId_Jellyfish2 = 8;
    /// Third jellyfish species.
    static constexpr std::int32_t ProductId_Jellyfish3 = 9;
    /// The track owned from the start.
    static constexpr std::int32_t ProductId_DefaultBGM = 5;
    /// The background owned from the start.
    static constexpr std::int32_t ProductId_DefaultBackground = 6;
};

}  // namespace Aquarium::Data
