#include "engine/reactive/Timers.h"

#include <memory>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Frame steps are floats (0.02f is a hair under 0.02): summed over a second they fall short of a
// round due time by some 1e-8 s, which must not cost a whole frame.
constexpr double TimerTolerance = 1e-6;
}  // namespace

Subscription Timers::Timer(double seconds, std::function<void()> action) {
    Runtime& rt = Runtime::Current();
    double due = rt.GameTime() + seconds;
    auto done = std::make_shared<bool>(false);
    auto hook = std::make_shared<Subscription>();
    *hook = rt.AddFrameCallback(FramePhase::AfterUpdate, [due, done, action = std::move(action), &rt] {
        if (*done || rt.GameTime() + TimerTolerance < due) return;
        *done = true;
        action();
    });
    return Subscription([hook] { hook->Dispose(); });
}

Subscription Timers::Interval(double period, std::function<void(long long)> action) {
    Runtime& rt = Runtime::Current();
    auto next = std::make_shared<double>(rt.GameTime() + period);
    auto count = std::make_shared<long long>(0);
    return rt.AddFrameCallback(FramePhase::AfterUpdate, [next, count, period, action = std::move(action), &rt] {
        // At most one tick per frame, like a frame-driven interval.
        if (rt.GameTime() + TimerTolerance < *next) return;
        *next += period;
        if (*next <= rt.GameTime()) *next = rt.GameTime() + period;  // fell behind: don't burst
        action((*count)++);
    });
}

Subscription Timers::EveryUpdate(std::function<void()> action) {
    return Runtime::Current().AddFrameCallback(FramePhase::AfterUpdate, std::move(action));
}

}  // namespace engine
