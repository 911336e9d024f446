/*
 * Converts between date values and second counts in whole ticks: 1.9 seconds before the epoch
 * gives -1.
 */
#include "game/util/TimeUtil.h"

namespace Aquarium::Framework {

std::int64_t TimeUtil::GetUnixTime(engine::DateTime dateTime) {
    return (dateTime - UnixEpoch).Ticks() / engine::TimeSpan::TicksPerSecond;
}

engine::DateTime TimeUtil::GetDateTime(std::int64_t unixTime) { return UnixEpoch.AddWholeSeconds(unixTime); }

}  // namespace Aquarium::Framework
