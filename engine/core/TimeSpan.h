#pragma once
// A signed length of time in ticks of 100 ns, the unit DateTime counts in. Components (Days,
// Hours, ...) truncate toward zero, so a negative span has negative components; the Total values
// are the whole span as a double.
#include <cmath>
#include <compare>
#include <cstdint>
#include <stdexcept>

namespace engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    /// The empty span.
    constexpr TimeSpan() = default;
    /// A span of exactly `ticks` ticks of 100 ns.
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}

    /// A span of the given ticks.
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    /// A span of `value` milliseconds, rounded to the nearest tick; throws on NaN or overflow.
    static TimeSpan FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }
    /// A span of `value` seconds, rounded to the nearest tick; throws on NaN or overflow.
    static TimeSpan FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
    /// A span of `value` minutes, rounded to the nearest tick; throws on NaN or overflow.
    static TimeSpan FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
    /// A span of `value` hours, rounded to the nearest tick; throws on NaN or overflow.
    static TimeSpan FromHours(double value) { return FromUnits(value, TicksPerHour); }
    /// A span of `value` days, rounded to the nearest tick; throws on NaN or overflow.
    static TimeSpan FromDays(double value) { return FromUnits(value, TicksPerDay); }

    /// The length in ticks of 100 ns.
    constexpr std::int64_t Ticks() const { return _ticks; }

    /// Whole days of the span, truncated toward zero.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    /// Hours component, -23..23.
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    /// Minutes component, -59..59.
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    /// Seconds component, -59..59.
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    /// Milliseconds component, -999..999.
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    /// The whole span in days, with fraction.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    /// The whole span in hours, with fraction.
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    /// The whole span in minutes, with fraction.
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    /// The whole span in seconds, with fraction.
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    /// The whole span in milliseconds, with fraction.
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) {
        _ticks += other._ticks;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan other) {
        _ticks -= other._ticks;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    static TimeSpan FromUnits(double value, std::int64_t ticksPerUnit) {
        if (std::isnan(value)) throw std::invalid_argument("TimeSpan: value is not a number");
        const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
        // 2^63 is exactly representable; anything at or past it does not fit.
        constexpr double limit = 9223372036854775808.0;
        if (ticks >= limit || ticks < -limit) throw std::out_of_range("TimeSpan: value is too large");
        return TimeSpan(static_cast<std::int64_t>(ticks));
    }

    std::int64_t _ticks = 0;
};

}  // namespace engine
