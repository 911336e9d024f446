/*
 * Checks how a double amount becomes short text: up to three significant digits and a suffix for
 * its power of a thousand. A table fixes exact outputs, a sweep checks the shape of the text over
 * a huge range, and the last test pins the level-to-suffix mapping that the text relies on. Level
 * n stands for 1000 to the n, so 1e15 is level 5 and reads "1A".
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/util/DoubleExtension.h"

using Aquarium::Framework::DoubleExtension;

TEST(DoubleExtension, HumanReadableTable) {
    struct Case {
        double d;
        const char* text;
    };
    // Up to and including 1000 the fraction is cut and there is no suffix, so 999.9 gives "999".
    // Above that the value is rounded and trailing zeros go: 1499 is 1.499k, then 1.50k, then
    // "1.5k". Rounding can carry into the next level: 999999 would be 1000k and becomes "1m".
    // Infinity reads like DBL_MAX; NaN and negatives read "0".
    const std::vector<Case> cases = {
        {0, "0"},
        {-5, "0"},
        {0.5, "0"},
        {1, "1"},
        {999.9, "999"},
        {1000, "1000"},
        {1000.4, "1k"},
        {1000.5, "1k"},
        {1234, "1.23k"},
        {1499, "1.5k"},
        {1500, "1.5k"},
        {1005, "1.01k"},  // half away from zero, where printf alone would round to even
        {1025, "1.03k"},
        {12345, "12.3k"},
        {123456, "123k"},
        {123500, "124k"},
        {999999, "1m"},
        {1000000, "1m"},
        {1234567, "1.23m"},
        {4.56e9, "4.56b"},
        {7.89e12, "7.89t"},
        {1e15, "1A"},
        {2.5e16, "25A"},
        {1e18, "1B"},
        {9.99e92, "999Z"},
        {1e93, "1AA"},
        {1e300, "1CR"},
        {DBL_MAX, "180CT"},
        // Not amounts; no caller passes them.
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::infinity(), "180CT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DoubleExtension::ToHumanReadableString(c.d), c.text) << c.d;
    }
}

// Starts at 1001 because 1000 itself has no suffix. The factor 1.37 gives about 22 samples per
// thousandfold step, with varied leading digits.
TEST(DoubleExtension, NeverMoreThanThreeSignificantDigits) {
    // Across the whole range, the digits before the suffix are at most three and read as 1..999.
    for (double d = 1001; d < 1e300; d *= 1.37) {
        const std::string text = DoubleExtension::ToHumanReadableString(d);
        std::string digits;
        std::size_t i = 0;
        // Leaves i at the first suffix character: for "1.23k", digits is "123" and i is 4. The
        // cast is needed because std::isdigit is undefined for negative char values.
        for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
            if (text[i] != '.') digits += text[i];
        }
        ASSERT_LE(digits.size(), 3u) << d << " -> " << text;
        const double shown = std::stod(text.substr(0, i));
        ASSERT_GE(shown, 1.0) << d << " -> " << text;
        ASSERT_LT(shown, 1000.0) << d << " -> " << text;
        ASSERT_GT(text.size(), i) << d << " has no suffix: " << text;
    }
}

TEST(DoubleExtension, SuffixTable) {
    // The pairs sit on the seams: 30 is the last single letter, 31 the first pair, and from 56 to
    // 57 the second letter wraps while the first moves on.
    const std::vector<std::pair<int, std::string>> known = {
        {0, ""},   {1, "k"},   {2, "m"},   {3, "b"},   {4, "t"},    {5, "A"},
        {30, "Z"}, {31, "AA"}, {56, "AZ"}, {57, "BA"}, {102, "CT"}, {307, "KQ"},
    };
    for (const auto& [level, suffix] : known) EXPECT_EQ(DoubleExtension::LevelToSuffix(level), suffix) << level;

    // The rule in short: 5 + i is letter i; 31 + 26 i + j is letters i and j.
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(DoubleExtension::LevelToSuffix(5 + i), std::string(1, static_cast<char>('A' + i)));
    }
    for (int level = 31; level < DoubleExtension::SuffixCount; ++level) {
        // Level 102 gives 71, so i is 2 and j is 19, which is "CT".
        const int i = (level - 31) / 26;
        const int j = (level - 31) % 26;
        const std::string pair = {static_cast<char>('A' + i), static_cast<char>('A' + j)};
        ASSERT_EQ(DoubleExtension::LevelToSuffix(level), pair) << level;
    }
    // Level 307 still has a suffix, so this is the first one past the end.
    EXPECT_THROW(DoubleExtension::LevelToSuffix(308), std::out_of_range);
    EXPECT_THROW(DoubleExtension::LevelToSuffix(-1), std::out_of_range);
}
