#pragma once
// A calendar date and time of day: ticks of 100 ns since 0001-01-01 00:00:00 (proleptic Gregorian
// calendar, years 1 to 9999) plus a kind that says whether the value is UTC, local wall-clock
// time, or unspecified. Arithmetic and comparisons look only at the ticks, never at the kind:
// subtracting a UTC value from a local one gives the difference of the two wall readings. Only
// ToUniversalTime / ToLocalTime consult a time zone, the C library's (TZ).
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    /// Ticks of 9999-12-31 23:59:59.9999999, the last representable moment.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    /// 0001-01-01 00:00:00, unspecified kind.
    constexpr DateTime() = default;
    /// The moment `ticks` ticks after 0001-01-01; throws std::out_of_range outside 0..MaxTicks.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(CheckedTicks(ticks)), _kind(kind) {}
    /// The given calendar fields; throws std::out_of_range for a field outside its range
    /// (month 1-12, day within the month, hour 0-23, minute and second 0-59, millisecond 0-999).
    constexpr DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
                       DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(FieldsToTicks(year, month, day, hour, minute, second, millisecond)), _kind(kind) {}

    /// The first representable moment, unspecified kind.
    static constexpr DateTime MinValue() { return DateTime(); }
    /// The last representable moment, unspecified kind.
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    /// Whether `year` has a 29 February.
    static constexpr bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
    /// Days in `month` (1-12) of `year`.
    static constexpr int DaysInMonth(int year, int month) {
        constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
    }

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    constexpr int Year() const { return Civil().year; }
    constexpr int Month() const { return Civil().month; }
    constexpr int Day() const { return Civil().day; }
    constexpr int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    constexpr int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    constexpr int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    constexpr int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    /// Day of the year, 1 for 1 January.
    constexpr int DayOfYear() const { return static_cast<int>(DayNumber() - DaysBeforeYear(Year())) + 1; }
    /// Day of the week, 0 for Sunday to 6 for Saturday.
    constexpr int DayOfWeek() const { return static_cast<int>((DayNumber() + 1) % 7); }
    /// Midnight at the start of the same day, same kind.
    constexpr DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }
    /// The time elapsed since midnight of the same day.
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }
    /// The same ticks with another kind (no conversion).
    constexpr DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }

    /// This moment moved by `ticks`; throws std::out_of_range if the result leaves years 1-9999.
    constexpr DateTime AddTicks(std::int64_t ticks) const {
        if ((ticks > 0 && ticks > MaxTicks - _ticks) || (ticks < 0 && ticks < -_ticks)) {
            throw std::out_of_range("DateTime: result is outside years 1 to 9999");
        }
        return DateTime(_ticks + ticks, _kind);
    }
    /// This moment moved by `span`; throws std::out_of_range if the result leaves years 1-9999.
    constexpr DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    /// Moved by `value` milliseconds, rounded to the nearest tick.
    DateTime AddMilliseconds(double value) const { return Add(TimeSpan::FromMilliseconds(value)); }
    /// Moved by `value` seconds, rounded to the nearest tick.
    DateTime AddSeconds(double value) const { return Add(TimeSpan::FromSeconds(value)); }
    /// Moved by exactly `seconds` whole seconds (no detour through a double, which would round
    /// large counts); throws std::out_of_range if the result leaves years 1-9999.
    constexpr DateTime AddWholeSeconds(std::int64_t seconds) const {
        constexpr std::int64_t limit = MaxTicks / TimeSpan::TicksPerSecond;
        if (seconds > limit || seconds < -limit) {
            throw std::out_of_range("DateTime: result is outside years 1 to 9999");
        }
        return AddTicks(seconds * TimeSpan::TicksPerSecond);
    }
    /// Moved by `value` minutes, rounded to the nearest tick.
    DateTime AddMinutes(double value) const { return Add(TimeSpan::FromMinutes(value)); }
    /// Moved by `value` hours, rounded to the nearest tick.
    DateTime AddHours(double value) const { return Add(TimeSpan::FromHours(value)); }
    /// Moved by `value` days of 24 hours (not calendar days across a DST change), rounded to a tick.
    DateTime AddDays(double value) const { return Add(TimeSpan::FromDays(value)); }

    /// This moment in UTC (kind Utc). A Utc value is returned as it is; a Local or Unspecified value
    /// is read as local wall-clock time. A wall time that occurs twice (clocks set back) is taken
    /// as standard time; one that does not exist (clocks set forward) is read with the offset in
    /// force before the change, so it lands as far past the change as it was past the gap's start.
    /// Results outside years 1-9999 are clamped to the first or last moment.
    DateTime ToUniversalTime() const;
    /// This moment as local wall-clock time (kind Local). A Local value is returned as it is; a Utc
    /// or Unspecified value is read as UTC. Results outside years 1-9999 are clamped.
    DateTime ToLocalTime() const;

    /// The text "YYYY/MM/DD HH:MM:SS" (milliseconds and kind are not written).
    std::string ToString() const;
    /// Reads exactly "YYYY/MM/DD HH:MM:SS" with every field in range; nullopt for anything else.
    static std::optional<DateTime> TryParse(std::string_view text, DateTimeKind kind);
    /// Reads exactly "YYYY-MM-DDTHH:MM:SS" with every field in range; nullopt for anything else.
    /// Defaults to Local because the program's --now option gives local wall-clock time.
    static std::optional<DateTime> FromIso(std::string_view text, DateTimeKind kind = DateTimeKind::Local);

    /// Same ticks; the kind is not compared.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
    /// Orders by ticks; the kind is not compared.
    friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a._ticks <=> b._ticks;
    }
    /// The span from `b` to `a`, from the ticks alone (no time-zone conversion).
    friend constexpr TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan(a._ticks - b._ticks); }
    friend constexpr DateTime operator+(const DateTime& a, TimeSpan span) { return a.Add(span); }
    friend constexpr DateTime operator-(const DateTime& a, TimeSpan span) { return a.Add(-span); }

    /// Writes "YYYY/MM/DD HH:MM:SS.fffffff" and the kind, for logs and test failures.
    friend std::ostream& operator<<(std::ostream& out, const DateTime& value);

private:
    struct CivilDate {
        int year;
        int month;
        int day;
    };

    static constexpr std::int64_t CheckedTicks(std::int64_t ticks) {
        if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime: ticks outside years 1 to 9999");
        return ticks;
    }

    // Days from 0001-01-01 to 1 January of `year`.
    static constexpr std::int64_t DaysBeforeYear(int year) {
        const std::int64_t y = year - 1;
        return y * 365 + y / 4 - y / 100 + y / 400;
    }

    static constexpr std::int64_t FieldsToTicks(int year, int month, int day, int hour, int minute, int second,
                                                int millisecond) {
        if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
            hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
            millisecond > 999) {
            throw std::out_of_range("DateTime: a date or time field is out of range");
        }
        std::int64_t days = DaysBeforeYear(year);
        for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
        days += day - 1;
        return days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
               second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
    }

    constexpr std::int64_t DayNumber() const { return _ticks / TimeSpan::TicksPerDay; }

    constexpr CivilDate Civil() const {
        // Days since 0000-03-01 in the proleptic calendar; eras of 400 years (146097 days).
        const std::int64_t z = DayNumber() + 306;
        const std::int64_t era = z / 146097;
        const std::int64_t doe = z - era * 146097;
        const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const std::int64_t mp = (5 * doy + 2) / 153;
        const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
        return {year, month, day};
    }

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace engine
