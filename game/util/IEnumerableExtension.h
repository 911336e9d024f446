#pragma once
#include <algorithm>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Aquarium::Framework {

class IEnumerableExtension {
public:
    /// The elements of `collection` in random order: each gets a fresh random 128-bit key and the
    /// elements are sorted by their keys. Uses the engine's random generator (main loop only).
    template <std::ranges::input_range Range>
    static std::vector<std::ranges::range_value_t<Range>> Shuffle(Range&& collection) {
        using T = std::ranges::range_value_t<Range>;
        std::vector<std::pair<engine::Guid128, T>> keyed;
        for (auto&& element : collection) keyed.emplace_back(engine::Random::Guid(), element);
        // Keys are 128 random bits, so ties are (practically) impossible; stable keeps it defined.
        // std::stable_sort rather than the ranges form, which the browser build's library lacks.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> result;
        result.reserve(keyed.size());
        for (auto& [key, element] : keyed) result.push_back(std::move(element));
        return result;
    }
};

}  // namespace Aquarium::Framework
