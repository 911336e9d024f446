/*
 * Pins two ways of turning a DateTime into seconds since 1970. UnixTime goes through UTC, so it
 * counts real instants; TimeUtil takes the clock face as it stands, so the zone plays no part. The
 * early tests fix epochs, rounding, round trips and range errors, and the last two feed a manual
 * clock through LocalWallSeconds to show what subtracting wall readings yields. Those two need a
 * Runtime before the ScopedClock, because the clock is installed in it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "game/util/TimeUtil.h"
#include "game/util/UnixTime.h"
#include "tests/support/ScopedTimeZone.h"

using Aquarium::Framework::TimeUtil;
using Aquarium::Framework::UnixTime;
using engine::DateTime;
using engine::DateTimeKind;

namespace {

DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local);
}
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
}

// The leave-and-return measurement: wall seconds now minus wall seconds at leaving.
std::int64_t LocalWallSeconds() { return TimeUtil::GetUnixTime(engine::Clock::Current().Now()); }

}  // namespace

TEST(UnixTime, CountsUtcSecondsWhateverTheKind) {
    ScopedTimeZone zone("Asia/Tokyo");
    EXPECT_EQ(UnixTime::UNIX_EPOCH, DateTime(1970, 1, 1));
    // Checked apart from the value, because the comparison above passes between a Utc epoch and a
    // DateTime built without a kind.
    EXPECT_EQ(UnixTime::UNIX_EPOCH.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(UnixTime::ToUnixTime(Utc(2024, 1, 1)), 1'704'067'200);
    // Tokyo is nine hours ahead, so 09:00 there is midnight UTC and the count matches the line
    // above.
    EXPECT_EQ(UnixTime::ToUnixTime(Local(2024, 1, 1, 9)), 1'704'067'200);
    EXPECT_EQ(UnixTime::ToUnixTime(DateTime(2024, 1, 1, 9)), 1'704'067'200);  // unspecified = local
    EXPECT_EQ(UnixTime::ToUnixTime(Utc(1969, 12, 31, 23, 59, 0)), -60);
    // Truncation toward zero on both sides of the epoch.
    EXPECT_EQ(UnixTime::ToUnixTime(Utc(1970, 1, 1, 0, 0, 1, 999)), 1);
    // Half a second before the epoch gives 0 where flooring would give -1; the next line gives -1
    // where flooring would give -2.
    EXPECT_EQ(UnixTime::ToUnixTime(Utc(1969, 12, 31, 23, 59, 59, 500)), 0);
    EXPECT_EQ(UnixTime::ToUnixTime(Utc(1969, 12, 31, 23, 59, 58, 500)), -1);
}

TEST(UnixTime, FromUnixTimeYieldsLocalTime) {
    ScopedTimeZone zone("Asia/Tokyo");
    const DateTime origin = UnixTime::FromUnixTime(0);
    EXPECT_EQ(origin, Local(1970, 1, 1, 9));
    EXPECT_EQ(origin.Kind(), DateTimeKind::Local);
    // The values run from a day before the epoch past the 32-bit limit. The largest lies 28 hours
    // before the year 10000 in UTC, 19 in Tokyo, so its local form still falls in 9999.
    for (std::int64_t seconds : {std::int64_t{-86400}, std::int64_t{1}, std::int64_t{1'704'067'200},
                                 std::int64_t{2'147'483'647}, std::int64_t{253'402'200'000}}) {
        EXPECT_EQ(UnixTime::ToUnixTime(UnixTime::FromUnixTime(seconds)), seconds) << seconds;
    }
    // Some 12,675 years after 1970. Too large a count must throw and not come back as a wrapped or
    // clamped date.
    EXPECT_THROW(UnixTime::FromUnixTime(400'000'000'000), std::out_of_range);
    EXPECT_THROW(UnixTime::FromUnixTime(INT64_MIN), std::out_of_range);
}

TEST(TimeUtil, CountsWallSecondsWithoutConversion) {
    EXPECT_EQ(TimeUtil::UnixEpoch, DateTime(1970, 1, 1));
    EXPECT_EQ(TimeUtil::UnixEpoch.Kind(), DateTimeKind::Unspecified);
    // Offsets of whole hours, a half hour (Kolkata) and 45 minutes (Chatham) would each expose a
    // hidden conversion: 00:01 in Tokyo taken through UTC would be 60 - 32400 = -32340, not 60.
    for (const char* name : {"UTC", "Asia/Tokyo", "America/New_York", "Asia/Kolkata", "Pacific/Chatham"}) {
        ScopedTimeZone zone(name);
        EXPECT_EQ(TimeUtil::GetUnixTime(Local(1970, 1, 1, 0, 1)), 60) << name;
        EXPECT_EQ(TimeUtil::GetUnixTime(Utc(1970, 1, 1, 0, 1)), 60) << name;
    }
    EXPECT_EQ(TimeUtil::GetUnixTime(Utc(1969, 12, 31, 23, 59, 59, 500)), 0);
    EXPECT_EQ(TimeUtil::GetDateTime(60), DateTime(1970, 1, 1, 0, 1));
    EXPECT_EQ(TimeUtil::GetDateTime(60).Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(TimeUtil::GetUnixTime(TimeUtil::GetDateTime(-123'456'789)), -123'456'789);
    EXPECT_THROW(TimeUtil::GetDateTime(INT64_MAX), std::out_of_range);
}

TEST(TimeUtil, AbsenceIsTheDifferenceOfLocalWallReadings) {
    engine::Runtime rt;  // the clock is installed in it
    struct Case {
        std::string name;
        const char* zone;
        DateTime leaveLocal;
        double realSecondsAway;
        double clockSetBy;         // the user moving the device clock while away
        const char* zoneOnReturn;  // travelled to another zone, or nullptr
        std::int64_t expected;
    };
    // Expected values are wall differences, not elapsed time. In spring, 01:30 plus one real hour
    // reads 03:30, hence 7200; in autumn, 00:30 plus two real hours reads 01:30, hence 3600. Noon
    // in Tokyo plus an hour is midnight in New York, 13 hours behind in May, hence -43200.
    const Case cases[] = {
        {"ten and a half minutes", "Asia/Tokyo", Local(2024, 5, 1, 12), 630, 0, nullptr, 630},
        {"clock set back an hour", "Asia/Tokyo", Local(2024, 5, 1, 12), 600, -3600, nullptr, -3000},
        {"spring forward adds an hour", "America/New_York", Local(2024, 3, 10, 1, 30), 3600, 0, nullptr, 7200},
        {"fall back takes an hour", "America/New_York", Local(2024, 11, 3, 0, 30), 7200, 0, nullptr, 3600},
        {"flown from Tokyo to New York", "Asia/Tokyo", Local(2024, 5, 1, 12), 3600, 0, "America/New_York",
         3600 - 13 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTimeZone zone(c.zone);
        auto clock = std::make_shared<engine::ManualClock>();
        engine::ScopedClock scope(clock);
        // The case's zone is already in force here, so leaveLocal is read as a time in that zone.
        clock->SetLocal(c.leaveLocal);
        const std::int64_t leftAt = LocalWallSeconds();
        EXPECT_EQ(leftAt, TimeUtil::GetUnixTime(c.leaveLocal));
        // A user's clock change is simply added to the real time away: 600 - 3600 moves the clock
        // by -3000.
        clock->Advance(c.realSecondsAway + c.clockSetBy);
        // Declared after zone so that it is destroyed first and the nested zone changes unwind in
        // order.
        std::unique_ptr<ScopedTimeZone> travelled;
        if (c.zoneOnReturn) travelled = std::make_unique<ScopedTimeZone>(c.zoneOnReturn);
        EXPECT_EQ(LocalWallSeconds() - leftAt, c.expected);
    }
}

TEST(TimeUtil, FirstStartAbsenceIsAllLocalSecondsSince1970) {
    engine::Runtime rt;  // the clock is installed in it
    ScopedTimeZone zone("Asia/Tokyo");
    auto clock = std::make_shared<engine::ManualClock>(Utc(2024, 1, 1));
    engine::ScopedClock scope(clock);
    const std::int64_t noRecord = 0;
    // Midnight UTC reads 09:00 in Tokyo, so the wall count is 9 * 3600 above the UTC one.
    EXPECT_EQ(LocalWallSeconds() - noRecord, 1'704'067'200 + 9 * 3600);
}
