#pragma once
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Aquarium::Framework {

class ArrayExtensions {
public:
    /// Shuffles `list` in place: each index i in turn is swapped with a uniformly drawn index of the
    /// whole range. Yields `list` itself. Uses the engine's random generator (main loop only).
    template <class T>
    static std::span<T> Shuffle(std::span<T> list) {
        const int length = static_cast<int>(list.size());
        for (int i = 0; i < length; ++i) {
            using std::swap;
            swap(list[i], list[engine::Random::Range(0, length)]);
        }
        return list;
    }
    /// As Shuffle(span), for a vector; yields the same vector.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
        return list;
    }

    /// A uniformly drawn element of `self`; throws std::out_of_range when it is empty.
    template <class T>
    static const T& GetRandom(std::span<const T> self) {
        if (self.empty()) throw std::out_of_range("ArrayExtensions::GetRandom: the array is empty");
        return self[engine::Random::Range(0, static_cast<int>(self.size()))];
    }
    /// As GetRandom(span), for a vector.
    template <class T>
    static const T& GetRandom(const std::vector<T>& self) {
        return GetRandom(std::span<const T>(self));
    }
};

}  // namespace Aquarium::Framework
