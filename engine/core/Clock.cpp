#include "engine/core/Clock.h"

#include <chrono>
#include <utility>

namespace engine {
namespace {

constexpr std::int64_t UnixEpochTicks = DateTime(1970, 1, 1).Ticks();

using InstalledClock = InstalledValue<std::shared_ptr<Clock>>;

// What reads the time while nothing else is installed. Stateless, so one serves every runtime.
const std::shared_ptr<Clock>& DefaultClock() {
    static const std::shared_ptr<Clock> system = std::make_shared<SystemClock>();
    return system;
}

// What Clock::Current() hands out: a clock that asks the installed one on every call.
class ForwardingClock final : public Clock {
public:
    // The shared pointer returned here keeps the clock alive until the call ends, even if another
    // thread replaces it meanwhile.
    DateTime UtcNow() const override { return Clock::Installed()->UtcNow(); }
};

}  // namespace

Clock& Clock::Current() {
    static ForwardingClock forwarder;
    return forwarder;
}

std::shared_ptr<Clock> Clock::Installed() {
    std::shared_ptr<Clock> installed = InstalledClock::Get();
    return installed ? installed : DefaultClock();
}

void Clock::SetCurrent(std::shared_ptr<Clock> clock) {
    // The old clock is released here, outside the service's lock, in case its destructor reads the clock.
    InstalledClock::Exchange(clock ? std::move(clock) : std::make_shared<SystemClock>());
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
    // SpecifyKind comes first so that ToUniversalTime treats the value as local, whatever its kind
    // was.
    _utcTicks.store(local.SpecifyKind(DateTimeKind::Local).ToUniversalTime().Ticks());
}

void ManualClock::Advance(double seconds) {
    // One reader-visible step: compute from a snapshot and store the result.
    _utcTicks.store(UtcNow().AddSeconds(seconds).Ticks());
}

ScopedClock::ScopedClock(std::shared_ptr<Clock> clock)
    : ScopedService(clock ? std::move(clock) : std::make_shared<SystemClock>()) {}

}  // namespace engine
