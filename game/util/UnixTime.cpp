#include "game/util/UnixTime.h"

namespace Aquarium::Framework {

std::int64_t UnixTime::ToUnixTime(engine::DateTime targetTime) {
    // Integer division keeps the truncation exact where a double of seconds could round up.
    return (targetTime.ToUniversalTime() - UNIX_EPOCH).Ticks() / engine::TimeSpan::TicksPerSecond;
}

engine::DateTime UnixTime::FromUnixTime(std::int64_t unixTime) {
    return UNIX_EPOCH.AddWholeSeconds(unixTime).ToLocalTime();
}

}  // namespace Aquarium::Framework
