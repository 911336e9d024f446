#pragma once
// UTC second counts since 1970: the form of every time kept in the save file.
#include <cstdint>

#include "engine/core/DateTime.h"

namespace Aquarium::Framework {

class UnixTime {
public:
    /// 1970-01-01 00:00:00.000 UTC, the origin of the counts.
    static constexpr engine::DateTime UNIX_EPOCH{1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc};

    /// Whole seconds (truncated toward zero) from UNIX_EPOCH to `targetTime`, converted to UTC first:
    /// a Local or Unspecified value is read as local wall-clock time, a Utc value as it is.
    static std::int64_t ToUnixTime(engine::DateTime targetTime);
    /// UNIX_EPOCH plus `unixTime` seconds, as local time (kind Local); throws std::out_of_range
    /// for a count outside years 1 to 9999.
    static engine::DateTime FromUnixTime(std::int64_t unixTime);
};

}  // namespace Aquarium::Framework
