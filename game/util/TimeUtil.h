#pragma once
// Wall-clock second counts since 1970 with no time-zone conversion. Given local times, the
// difference of two counts is the difference of the two wall readings: a DST change or a change of
// time zone between them shifts it by the change of offset.
#include <cstdint>

#include "engine/core/DateTime.h"

namespace Aquarium::Framework {

class TimeUtil {
public:
    /// 1970-01-01 00:00:00.000 with no time zone (kind Unspecified).
    static constexpr engine::DateTime UnixEpoch{1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Unspecified};

    /// Whole seconds (truncated toward zero) from UnixEpoch to the wall reading of `dateTime`,
    /// whatever its kind; for a local time, the local seconds since local midnight of 1970-01-01.
    static std::int64_t GetUnixTime(engine::DateTime dateTime);
    /// UnixEpoch plus `unixTime` seconds, kind Unspecified; throws std::out_of_range for a count
    /// outside years 1 to 9999.
    static engine::DateTime GetDateTime(std::int64_t unixTime);
};

}  // namespace Aquarium::Framework
