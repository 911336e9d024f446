#include "engine/core/Clock.h"

#include <chrono>
#include <mutex>
#include <utility>

namespace engine {
namespace {

constexpr std::int64_t UnixEpochTicks = DateTime(1970, 1, 1).Ticks();

struct InstalledClock {
    std::mutex mutex;
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
};

InstalledClock& Slot() {
    static InstalledClock slot;
    return slot;
}

// What Clock::Current() hands out: a clock that asks the installed one on every call.
class ForwardingClock final : public Clock {
public:
    DateTime UtcNow() const override { return Clock::Installed()->UtcNow(); }
};

}  // namespace

Clock& Clock::Current() {
    static ForwardingClock forwarder;
    return forwarder;
}

std::shared_ptr<Clock> Clock::Installed() {
    std::lock_guard lock(Slot().mutex);
    return Slot().clock;
}

void Clock::SetCurrent(std::shared_ptr<Clock> clock) {
    if (!clock) clock = std::make_shared<SystemClock>();
    std::shared_ptr<Clock> old;
    {
        std::lock_guard lock(Slot().mutex);
        old = std::exchange(Slot().clock, std::move(clock));
    }
    // `old` is released here, outside the lock, in case its destructor reads the clock.
}

DateTime SystemClock::UtcNow() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime(UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

ManualClock::ManualClock() : _utcTicks(UnixEpochTicks) {}

ManualClock::ManualClock(DateTime utc) : _utcTicks(0) { SetUtc(utc); }

DateTime ManualClock::UtcNow() const { return DateTime(_utcTicks.load(), DateTimeKind::Utc); }

void ManualClock::SetUtc(DateTime utc) {
    const DateTime value = utc.Kind() == DateTimeKind::Local ? utc.ToUniversalTime() : utc;
    _utcTicks.store(value.Ticks());
}

void ManualClock::SetLocal(DateTime local) {
    _utcTicks.store(local.SpecifyKind(DateTimeKind::Local).ToUniversalTime().Ticks());
}

void ManualClock::Advance(double seconds) {
    // One reader-visible step: compute from a snapshot and store the result.
    _utcTicks.store(UtcNow().AddSeconds(seconds).Ticks());
}

ScopedClock::ScopedClock(std::shared_ptr<Clock> clock) : _previous(Clock::Installed()) {
    Clock::SetCurrent(std::move(clock));
}

ScopedClock::~ScopedClock() { Clock::SetCurrent(std::move(_previous)); }

}  // namespace engine
