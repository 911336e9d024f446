#pragma once
// Timers on the frame loop (after Update), counting game time. They never run on other threads.
#include <functional>

#include "engine/reactive/Subscription.h"

namespace engine {

class Component;

class Timers {
public:
    /// Calls action once, `seconds` of game time from now. Dropping the handle cancels it.
    [[nodiscard]] static Subscription Timer(double seconds, std::function<void()> action);
    /// Calls action every `period` seconds of game time, first after one period.
    [[nodiscard]] static Subscription Interval(double period, std::function<void(long long)> action);
    /// Calls action on every frame after Update.
    [[nodiscard]] static Subscription EveryUpdate(std::function<void()> action);
};

}  // namespace engine
