#pragma once
// The wall clock, injectable so that tests and fixed-time runs (--now, --fixed-dt) can set the date.
// There is one process-wide current clock. Game code reads it through Clock::Current(), never
// through the system: Clock::Current().Now() is local wall-clock time, UtcNow() is UTC.
//
// The installed clock belongs to the running engine (see ScopedService.h): a new Runtime starts
// with the system clock, and with no runtime alive the system clock answers.
// Clock::Current() is a stable forwarder, not the installed clock itself: each call on it reads
// whichever clock is installed at that moment, so a reference to it never dangles when a new clock
// is installed. Installing is for the main loop; reading is safe from any thread, and the clocks
// below are safe to read from any thread.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/DateTime.h"
#include "engine/core/ScopedService.h"

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;

    /// The current moment in UTC (kind Utc).
    virtual DateTime UtcNow() const = 0;
    /// The current moment as local wall-clock time (kind Local), via the C library's time zone.
    DateTime Now() const { return UtcNow().ToLocalTime(); }

    /// The current clock; each call forwards to the clock installed at that moment.
    static Clock& Current();
    /// The clock installed right now (a SystemClock unless something else was installed).
    static std::shared_ptr<Clock> Installed();
    /// Installs `clock` in the live runtime; nullptr installs a fresh SystemClock. Main loop only.
    static void SetCurrent(std::shared_ptr<Clock> clock);
};

/// Real time from the operating system.
class SystemClock final : public Clock {
public:
    /// The system's current time in UTC, to a tick where the system offers it.
    DateTime UtcNow() const override;
};

/// A clock that stands still until told otherwise, for tests and fixed-time runs. Readers on other
/// threads see each setting whole (the moment is one atomic tick count).
class ManualClock final : public Clock {
public:
    /// Starts at 1970-01-01 00:00:00 UTC.
    ManualClock();
    /// Starts at `utc` (see SetUtc).
    explicit ManualClock(DateTime utc);

    /// The moment last set, kind Utc.
    DateTime UtcNow() const override;
    /// Sets the current moment. A Local value is converted to UTC; Utc and Unspecified are taken as UTC.
    void SetUtc(DateTime utc);
    /// Sets the current moment from a local wall-clock time (any kind is read as local time).
    void SetLocal(DateTime local);
    /// Moves the clock by `seconds` (negative moves it back, as a user setting the clock back).
    void Advance(double seconds);

private:
    std::atomic<std::int64_t> _utcTicks;
};

/// Installs a clock in the live runtime for the lifetime of this object and puts the previous one
/// back when destroyed. Scopes must end in reverse order of creation.
class ScopedClock : public ScopedService<std::shared_ptr<Clock>> {
public:
    /// Installs `clock` (nullptr installs a fresh SystemClock).
    explicit ScopedClock(std::shared_ptr<Clock> clock);
};

}  // namespace engine
