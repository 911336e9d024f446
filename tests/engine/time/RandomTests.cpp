/*
 * Checks the seeded random source: repeatability, range bounds and Guid uniqueness. The
 * generator's state is shared through static calls, so a test that needs a known sequence seeds
 * first, and the order of draws matters as much as the seed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, SeedRepeatsTheSequence) {
    auto draw = [] {
        std::vector<double> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(Random::Range(0, 1000));
            values.push_back(Random::Range(-2.0f, 2.0f));
            values.push_back(Random::Value());
            const engine::Guid128 g = Random::Guid();
            values.push_back(static_cast<double>(g.high));
            values.push_back(static_cast<double>(g.low));
        }
        return values;
    };
    Random::Seed(42);
    // The draw mixes ints, floats and Guids, so equality here shows that one seed resets the state
    // behind all of them.
    const auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, IntegerRangeExcludesItsUpperBound) {
    Random::Seed(7);
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{0, 1}, Case{0, 10}, Case{-5, 5}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 3, INT_MAX}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Widened before subtracting, because INT_MAX - INT_MIN is 4294967295 and overflows int.
        // Coverage is checked just for the narrow cases: with width 10, 2000 draws practically
        // cannot miss a value, while the full int range could never be filled.
        const long long width = static_cast<long long>(c.max) - c.min;
        if (width <= 10) {
            EXPECT_EQ(static_cast<long long>(seen.size()), width) << c.min << ".." << c.max;
        }
    }
    // An empty or reversed range yields its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, FloatRangesIncludeTheirBounds) {
    Random::Seed(11);
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = Random::Range(2.0f, -1.0f);  // either order
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 2.0f);
        const glm::vec3 p = Random::InsideUnitSphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
    }
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, GuidsAreDistinctAndOrdered) {
    std::set<engine::Guid128> guids;
    // A repeated Guid would be dropped by the set and leave its size below 1000.
    for (int i = 0; i < 1000; ++i) guids.insert(Random::Guid());
    EXPECT_EQ(guids.size(), 1000u);
    const engine::Guid128 a{1, 5}, b{2, 0}, c{2, 1};
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(a, (engine::Guid128{1, 5}));
}
