#pragma once
// Short texts for large amounts: up to three significant digits and a magnitude suffix, one per
// power of 1000 ("", k, m, b, t, then A..Z, AA..AZ, BA.. up to KQ). Always written with a point
// as the decimal separator: the game fixes one number format instead of following the locale.
#include <string>

namespace Aquarium::Framework {

class DoubleExtension {
public:
    /// Number of suffixes in the table (levels 0 to 307).
    static constexpr int SuffixCount = 308;

    /// "0" for d <= 0 or NaN; the integer part of d for d <= 1000 (999.9 -> "999"); otherwise three
    /// significant digits scaled into 1..999 plus the suffix of the power of 1000 (1234 -> "1.23k",
    /// 999999 -> "1m"). +infinity reads as the largest double ("180CT").
    static std::string ToHumanReadableString(double d);
    /// Suffix of magnitude `level` (1000 to the power `level`); throws std::out_of_range outside
    /// 0..SuffixCount-1. Public so that the table can be checked.
    static const std::string& LevelToSuffix(int level);
};

}  // namespace Aquarium::Framework
