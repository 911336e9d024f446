#pragma once
// A vector used as a stack whose top is the front (index 0), plus a random pick. The empty cases
// are programming errors: they throw std::out_of_range, and GetRandom also logs "list is emtpy".
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Aquarium::Framework {

class ListExtensions {
public:
    /// A uniformly drawn element of `list`; an empty list logs the error "list is emtpy" and throws
    /// std::out_of_range.
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        if (list.empty()) ReportEmptyGetRandom();
        return list[engine::Random::Range(0, static_cast<int>(list.size()))];
    }
    /// Inserts `item` at index 0.
    template <class T, class U>
    static void Push(std::vector<T>& self, U&& item) {
        self.insert(self.begin(), std::forward<U>(item));
    }
    /// The element at index 0; throws std::out_of_range when `self` is empty.
    template <class T>
    static T& Peek(std::vector<T>& self) {
        if (self.empty()) throw std::out_of_range("ListExtensions::Peek: the list is empty");
        return self.front();
    }
    /// Removes the element at index 0 and yields it; throws std::out_of_range when `self` is empty.
    template <class T>
    static T Pop(std::vector<T>& self) {
        if (self.empty()) throw std::out_of_range("ListExtensions::Pop: the list is empty");
        T item = std::move(self.front());
        self.erase(self.begin());
        return item;
    }

private:
    // Logs the fixed message and throws; out of line so the header needs no logging.
    [[noreturn]] static void ReportEmptyGetRandom();
};

}  // namespace Aquarium::Framework
