#include "engine/core/DateTime.h"

#include <cstdio>
#include <ctime>
#include <ostream>

namespace engine {
namespace {

constexpr std::int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
// Ticks of 1970-01-01 00:00:00, the origin of time_t.
constexpr std::int64_t EpochTicks = DateTime(1970, 1, 1).Ticks();
// One day on each side of a wall time covers every real UTC offset (-12 h to +14 h).
constexpr std::int64_t SearchWindowSeconds = 86400;

struct ZoneReading {
    long offsetSeconds;  // local minus UTC
    bool daylight;
};

// The local zone's offset at the UTC instant `t` (seconds since 1970).
ZoneReading ReadZone(std::int64_t t) {
    const std::time_t instant = static_cast<std::time_t>(t);
    std::tm local{};
    if (localtime_r(&instant, &local) == nullptr) return {0, false};
    return {local.tm_gmtoff, local.tm_isdst > 0};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

DateTime ClampedFromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0) return DateTime(0, kind);
    if (ticks > DateTime::MaxTicks) return DateTime(DateTime::MaxTicks, kind);
    return DateTime(ticks, kind);
}

// The UTC instant (seconds since 1970) at which local wall clocks show `wall` seconds since 1970.
std::int64_t WallToUtc(std::int64_t wall) {
    // Any change of offset near `wall` lies inside the window, so the offsets at its two ends are
    // the only candidates. A candidate is real when the zone agrees with it at the instant it gives.
    const ZoneReading before = ReadZone(wall - SearchWindowSeconds);
    const ZoneReading after = ReadZone(wall + SearchWindowSeconds);
    const std::int64_t earlyCandidate = wall - before.offsetSeconds;
    const std::int64_t lateCandidate = wall - after.offsetSeconds;
    const ZoneReading atEarly = ReadZone(earlyCandidate);
    const ZoneReading atLate = ReadZone(lateCandidate);
    const bool earlyValid = atEarly.offsetSeconds == before.offsetSeconds;
    const bool lateValid = atLate.offsetSeconds == after.offsetSeconds;

    if (earlyValid && lateValid && earlyCandidate != lateCandidate) {
        // The wall time happens twice: prefer the standard-time reading, else the first one.
        if (atEarly.daylight && !atLate.daylight) return lateCandidate;
        return earlyCandidate;
    }
    if (earlyValid) return earlyCandidate;
    if (lateValid) return lateCandidate;
    // Skipped wall time: read it with the offset that was in force before the jump.
    return earlyCandidate;
}

std::optional<DateTime> ParseFixed(std::string_view text, char dateSeparator, char middle, DateTimeKind kind) {
    // Pattern positions: YYYY?MM?DD?HH:MM:SS
    if (text.size() != 19) return std::nullopt;
    const char separators[] = {dateSeparator, dateSeparator, middle, ':', ':'};
    const int separatorPositions[] = {4, 7, 10, 13, 16};
    for (int i = 0; i < 5; ++i) {
        if (text[separatorPositions[i]] != separators[i]) return std::nullopt;
    }
    auto number = [&](int position, int length, int& out) {
        out = 0;
        for (int i = position; i < position + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || !number(11, 2, hour) ||
        !number(14, 2, minute) || !number(17, 2, second)) {
        return std::nullopt;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    return DateTime(year, month, day, hour, minute, second, 0, kind);
}

}  // namespace

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    const std::int64_t relative = _ticks - EpochTicks;
    const std::int64_t wall = FloorDiv(relative, TicksPerSecond);
    const std::int64_t fraction = relative - wall * TicksPerSecond;
    const std::int64_t utc = WallToUtc(wall);
    return ClampedFromTicks(EpochTicks + utc * TicksPerSecond + fraction, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    const std::int64_t utc = FloorDiv(_ticks - EpochTicks, TicksPerSecond);
    const ZoneReading zone = ReadZone(utc);
    return ClampedFromTicks(_ticks + static_cast<std::int64_t>(zone.offsetSeconds) * TicksPerSecond,
                            DateTimeKind::Local);
}

std::string DateTime::ToString() const {
    char buffer[64];  // room for any int fields, so nothing is ever cut
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buffer;
}

std::ostream& operator<<(std::ostream& out, const DateTime& value) {
    static constexpr const char* kinds[] = {"Unspecified", "Utc", "Local"};
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%07lld",
                  static_cast<long long>(value._ticks % TimeSpan::TicksPerSecond));
    return out << value.ToString() << fraction << " (" << kinds[static_cast<int>(value._kind)] << ")";
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, DateTimeKind kind) {
    return ParseFixed(text, '/', ' ', kind);
}

std::optional<DateTime> DateTime::FromIso(std::string_view text, DateTimeKind kind) {
    return ParseFixed(text, '-', 'T', kind);
}

}  // namespace engine
