/*
 * Pins down the DateTime and TimeSpan value types: conversion between calendar fields and ticks,
 * range checks, arithmetic, text forms, and conversion between local time and UTC. Expected values
 * are mostly literals, backed by a walk over every calendar day and a sweep through one year in
 * several zones. Equality ignores the Kind tag, so tests that care about it check Kind()
 * separately. Tests that convert between zones first install a ScopedTimeZone, which keeps the
 * results independent of the machine's setting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "tests/support/ScopedTimeZone.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

// Shorthands that fix the kind and let trailing time fields default to zero, so the expected
// values below stay readable.
DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Local);
}
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
}

}  // namespace

TEST(DateTime, FieldsAndKnownTicks) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        std::int64_t ticks;  // -1: not checked
        int dayOfYear;
    };
    // A tick is 100 ns, so a millisecond is 10,000 ticks. The last row stops at .999, which leaves
    // 9,999 ticks up to MaxTicks. Day 60 is 29 February in 2000 (31 + 29) but 1 March in 1900 (31
    // + 28 + 1).
    const std::vector<Case> cases = {
        {1, 1, 1, 0, 0, 0, 0, 0, 1},
        {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000, 1},
        {2000, 1, 1, 0, 0, 0, 0, 630'822'816'000'000'000, 1},
        {2000, 2, 29, 12, 30, 45, 500, -1, 60},
        {1900, 3, 1, 0, 0, 0, 0, -1, 60},  // 1900 is not a leap year
        {2024, 12, 31, 23, 59, 59, 999, -1, 366},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9'999, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d));
        const DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, DateTimeKind::Utc);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Millisecond(), c.ms);
        EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
        if (c.ticks >= 0) {
            EXPECT_EQ(t.Ticks(), c.ticks);
        }
        EXPECT_EQ(t.Date(), DateTime(c.y, c.mo, c.d));
        // The line above passes whatever the kind, so this one is needed to show that Date() keeps
        // it.
        EXPECT_EQ(t.Date().Kind(), DateTimeKind::Utc);
    }
    // Days of the week count from Sunday as 0, so Monday is 1.
    EXPECT_EQ(DateTime(2024, 1, 1).DayOfWeek(), 1);  // a Monday
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), 1);
    EXPECT_EQ(DateTime(2025, 3, 9).DayOfWeek(), 0);  // a Sunday
}

TEST(DateTime, CalendarWalkMatchesDayCountsForAllYears) {
    // Walk every day from 0001-01-01 to 9999-12-31 with a plain counter and check both directions.
    std::int64_t dayNumber = 0;
    for (int y = 1; y <= 9999; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const int days = DateTime::DaysInMonth(y, m);
            for (int d = 1; d <= days; ++d, ++dayNumber) {
                // One value is built from fields and the other from the counter, so an error in
                // either direction shows up even if the two conversions agree with each other.
                const DateTime fromFields(y, m, d);
                const DateTime fromTicks(dayNumber * TimeSpan::TicksPerDay);
                // A plain comparison keeps over 3.6 million rounds quick, and FAIL() ends the test
                // at the first bad day.
                if (fromFields.Ticks() != dayNumber * TimeSpan::TicksPerDay || fromTicks.Year() != y ||
                    fromTicks.Month() != m || fromTicks.Day() != d) {
                    FAIL() << "mismatch at " << y << "-" << m << "-" << d;
                }
            }
        }
    }
    // 9999 years of 365 days are 3,649,635, plus 2,424 leap days (2,499 - 99 + 24) makes
    // 3,652,059.
    EXPECT_EQ(dayNumber, 3'652'059);
    // A century year is a leap year only when 400 divides it: 2100 is not, 2400 is.
    EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2400, 2), 29);
}

TEST(DateTime, OutOfRangeFieldsAndTicksThrow) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
    };
    // Each row has one field out of range and the rest valid, so no other field can be the cause
    // of the throw. 2023-02-29 and 2024-04-31 are bad only for the length of their month.
    const std::vector<Case> bad = {
        {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},    {2024, 13, 1, 0, 0, 0, 0},
        {2024, 1, 0, 0, 0, 0, 0},  {2023, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},   {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 1, -1, 0, 0, 0},
    };
    for (const Case& c : bad) {
        EXPECT_THROW(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), std::out_of_range)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "." << c.ms;
    }
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddTicks(-1), std::out_of_range);
    // INT64_MIN has no positive counterpart, so a range check that negates the argument would
    // itself overflow. With INT64_MAX below, the plain sum already leaves 64 bits, so the limit
    // must be tested before adding.
    EXPECT_THROW(DateTime::MinValue().AddTicks(INT64_MIN), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(INT64_MAX), std::out_of_range);
    // The count fits in 64 bits, but turning it into ticks multiplies it by 10,000,000 and does
    // not; the overflow has to be caught before it wraps back into range.
    EXPECT_THROW(DateTime(2024, 1, 1).AddWholeSeconds(INT64_MAX / 2), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1).AddSeconds(1e300), std::out_of_range);
    // The limit itself is valid, so adding nothing to it must not throw.
    EXPECT_EQ(DateTime::MaxValue().AddTicks(0), DateTime::MaxValue());
}

TEST(DateTime, ArithmeticAndSpans) {
    // Late evening just before a leap day, so small steps cross midnight and 29 February: 22:00
    // plus 2.5 hours is 00:30 on the 29th.
    const DateTime start = Local(2024, 2, 28, 22, 0, 0);
    EXPECT_EQ(start.AddDays(1), Local(2024, 2, 29, 22));
    EXPECT_EQ(start.AddHours(2.5), Local(2024, 2, 29, 0, 30));
    EXPECT_EQ(start.AddSeconds(-0.25), Local(2024, 2, 28, 21, 59, 59, 750));
    // 366 days, not 365, reach the same date in 2025 because 29 February 2024 lies between.
    EXPECT_EQ(start.AddWholeSeconds(86400LL * 366), Local(2025, 2, 28, 22));
    EXPECT_EQ(start.AddMinutes(1).Kind(), DateTimeKind::Local);
    EXPECT_EQ(start + TimeSpan::FromDays(2), Local(2024, 3, 1, 22));
    EXPECT_EQ(start - TimeSpan::FromHours(22), Local(2024, 2, 28));

    const TimeSpan span = DateTime(2024, 1, 2, 3, 4, 5, 600) - DateTime(2024, 1, 1);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 3);
    EXPECT_EQ(span.Minutes(), 4);
    EXPECT_EQ(span.Seconds(), 5);
    EXPECT_EQ(span.Milliseconds(), 600);
    // 1 day, 3 hours, 4 minutes and 5.6 seconds are 86400 + 10800 + 240 + 5.6 seconds. The totals
    // express the whole span in one unit, while the components above hold only their own part.
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 97445.6);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 97445.6 / 60);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 97445.6 / 3600);
    EXPECT_DOUBLE_EQ(span.TotalDays(), 97445.6 / 86400);

    // A negative span has negative components, all truncated toward zero.
    const TimeSpan back = DateTime(2024, 1, 1) - DateTime(2024, 1, 2, 3, 4, 5);
    EXPECT_EQ(back.Days(), -1);
    EXPECT_EQ(back.Hours(), -3);
    EXPECT_EQ(back.Seconds(), -5);
    EXPECT_DOUBLE_EQ(back.TotalSeconds(), -97445);

    EXPECT_EQ(TimeSpan::FromSeconds(29).Minutes(), 0);
    EXPECT_EQ(TimeSpan::FromSeconds(29).Seconds(), 29);
    // 1.00000004 seconds are 10,000,000.4 ticks.
    EXPECT_EQ(TimeSpan::FromSeconds(1.00000004).Ticks(), 10'000'000);  // rounds to the nearest tick
    // NaN is an invalid argument, while a finite number that is too large is out of range; callers
    // can tell the two apart by type.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromDays(1e20), std::out_of_range);
}

TEST(DateTime, ComparisonsIgnoreKind) {
    // These are nine hours apart as instants in Tokyo, yet equal here: only the ticks are
    // compared, so convert both to one kind before ordering real moments.
    EXPECT_EQ(Utc(2024, 1, 1), Local(2024, 1, 1));
    EXPECT_LT(Local(2024, 1, 1), Utc(2024, 1, 1, 0, 0, 0, 1));
    EXPECT_GT(DateTime(2025, 1, 1), DateTime(2024, 12, 31, 23, 59, 59, 999));
    EXPECT_NE(DateTime(2024, 1, 1), DateTime(2024, 1, 2));
    // SpecifyKind changes the label only; ToUniversalTime and ToLocalTime are what move the time.
    EXPECT_EQ(Utc(2024, 1, 1).SpecifyKind(DateTimeKind::Local).Kind(), DateTimeKind::Local);
}

TEST(DateTime, TextRoundTripsAndKeepsKind) {
    const DateTime t = Local(2025, 3, 7, 9, 5, 3, 999);
    // The text stops at seconds and drops the 999 ms without rounding up, so parsing it back gives
    // 09:05:03 exactly.
    EXPECT_EQ(t.ToString(), "2025/03/07 09:05:03");
    EXPECT_EQ(DateTime(1, 1, 1).ToString(), "0001/01/01 00:00:00");
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999/12/31 23:59:59");

    const auto parsed = DateTime::TryParse("2025/03/07 09:05:03", DateTimeKind::Local);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, Local(2025, 3, 7, 9, 5, 3));
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::TryParse("2024/02/29 23:59:59", DateTimeKind::Utc)->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::TryParse(DateTime::MaxValue().ToString(), DateTimeKind::Unspecified),
              DateTime(9999, 12, 31, 23, 59, 59));

    // Parsing takes the fields as written and does not consult the time zone, so a wall time that
    // some zones skip on this date is still accepted.
    const auto iso = DateTime::FromIso("2024-03-10T02:30:00");
    ASSERT_TRUE(iso);
    EXPECT_EQ(*iso, DateTime(2024, 3, 10, 2, 30, 0));
    // FromIso yields a local time unless a kind is passed.
    EXPECT_EQ(iso->Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromIso("2024-03-10T02:30:00", DateTimeKind::Utc)->Kind(), DateTimeKind::Utc);
}

TEST(DateTime, ParsersRejectAnythingButTheirPattern) {
    // Apart from the empty text, these are near misses: missing zero padding, wrong separators,
    // extra characters, a sign in place of a digit, or fields outside the calendar. The last is 19
    // characters long with a NUL as its final one, so a length check alone would let it through.
    const std::vector<std::string> notSlashForm = {
        "",
        "2025/3/07 09:05:03",
        "2025/03/07 9:05:03",
        "2025-03-07 09:05:03",
        "2025/03/07T09:05:03",
        " 2025/03/07 09:05:03",
        "2025/03/07 09:05:03 ",
        "2025/03/07 09:05:03.5",
        "+025/03/07 09:05:03",
        "2025/03/07 09:05:0x",
        "0000/01/01 00:00:00",
        "2023/02/29 00:00:00",
        "2025/04/31 00:00:00",
        "2025/13/01 00:00:00",
        "2025/00/10 00:00:00",
        "2025/01/00 00:00:00",
        "2025/01/01 24:00:00",
        "2025/01/01 00:60:00",
        "2025/01/01 00:00:60",
        std::string("2025/01/01 00:00:0\0", 19),
    };
    for (const std::string& text : notSlashForm) {
        EXPECT_FALSE(DateTime::TryParse(text, DateTimeKind::Local)) << '"' << text << '"';
    }
    // The ISO form needs the dashes, the "T" and the seconds, and takes no zone suffix such as
    // "Z".
    const std::vector<std::string> notIsoForm = {
        "2025-03-07 09:05:03", "2025-03-07T09:05",    "2025-03-07T09:05:03Z", "2025/03/07T09:05:03",
        "2025-02-30T00:00:00", "2025-03-07T25:00:00", "20250307T090503",
    };
    for (const std::string& text : notIsoForm) EXPECT_FALSE(DateTime::FromIso(text)) << '"' << text << '"';
}

TEST(DateTime, ConversionsInAFixedOffsetZone) {
    // Tokyo is nine hours ahead of UTC with no clock changes on the dates used here.
    ScopedTimeZone zone("Asia/Tokyo");
    EXPECT_EQ(Local(2024, 1, 1, 9).ToUniversalTime(), Utc(2024, 1, 1));
    EXPECT_EQ(Local(2024, 1, 1, 9).ToUniversalTime().Kind(), DateTimeKind::Utc);
    // Unspecified values are local for ToUniversalTime and UTC for ToLocalTime.
    EXPECT_EQ(DateTime(2024, 1, 1, 9).ToUniversalTime(), Utc(2024, 1, 1));
    // An Unspecified value thus moves in either direction, so calling both conversions on the same
    // one gives answers 18 hours apart in this zone.
    EXPECT_EQ(DateTime(2024, 1, 1, 0).ToLocalTime(), Local(2024, 1, 1, 9));
    EXPECT_EQ(Utc(2024, 1, 1).ToLocalTime(), Local(2024, 1, 1, 9));
    EXPECT_EQ(Utc(2024, 1, 1).ToLocalTime().Kind(), DateTimeKind::Local);
    // A value already of the target kind is returned as it is.
    EXPECT_EQ(Utc(2024, 1, 1).ToUniversalTime(), Utc(2024, 1, 1));
    EXPECT_EQ(Local(2024, 1, 1).ToLocalTime(), Local(2024, 1, 1));
    // Before 1970 and across midnight, with the fraction kept.
    EXPECT_EQ(Local(1960, 6, 1, 3, 0, 0, 250).ToUniversalTime(), Utc(1960, 5, 31, 18, 0, 0, 250));
    // Adding nine hours crosses both midnight and the 1970 epoch, where tick offsets from the
    // epoch change sign.
    EXPECT_EQ(Utc(1969, 12, 31, 23, 59, 59, 999).ToLocalTime(), Local(1970, 1, 1, 8, 59, 59, 999));
    // The ends of the range clamp instead of failing.
    EXPECT_EQ(DateTime::MinValue().SpecifyKind(DateTimeKind::Local).ToUniversalTime(), DateTime::MinValue());
    // Nine hours past the maximum cannot be represented, nor can nine hours before the minimum
    // above, so each stays at its limit.
    EXPECT_EQ(DateTime::MaxValue().SpecifyKind(DateTimeKind::Utc).ToLocalTime(), DateTime::MaxValue());
}

TEST(DateTime, DaylightSavingGapAndOverlap) {
    ScopedTimeZone zone("America/New_York");
    // Ordinary winter and summer times.
    EXPECT_EQ(Local(2024, 1, 15, 12).ToUniversalTime(), Utc(2024, 1, 15, 17));
    // Summer time is UTC-4, so noon is 16:00 UTC; in winter the offset is UTC-5 and noon is 17:00.
    EXPECT_EQ(Local(2024, 7, 1, 12).ToUniversalTime(), Utc(2024, 7, 1, 16));
    EXPECT_EQ(Utc(2024, 7, 1, 16).ToLocalTime(), Local(2024, 7, 1, 12));
    // 2024-03-10: clocks jump from 02:00 EST to 03:00 EDT. 02:30 does not exist; it is read with
    // the offset before the jump and lands at 03:30 EDT.
    EXPECT_EQ(Local(2024, 3, 10, 1, 59, 59).ToUniversalTime(), Utc(2024, 3, 10, 6, 59, 59));
    // 02:30 plus the winter offset of five hours is 07:30 UTC, which reads back as 03:30 in summer
    // time.
    EXPECT_EQ(Local(2024, 3, 10, 2, 30).ToUniversalTime(), Utc(2024, 3, 10, 7, 30));
    EXPECT_EQ(Local(2024, 3, 10, 2, 30).ToUniversalTime().ToLocalTime(), Local(2024, 3, 10, 3, 30));
    // 03:00 is already summer time and gives 07:00 UTC, earlier than the result for 02:30, so wall
    // times inside the gap do not keep their order in UTC.
    EXPECT_EQ(Local(2024, 3, 10, 3, 0).ToUniversalTime(), Utc(2024, 3, 10, 7, 0));
    // 2024-11-03: clocks fall back from 02:00 EDT to 01:00 EST; 01:30 happens twice and is
    // taken as standard time.
    EXPECT_EQ(Utc(2024, 11, 3, 5, 30).ToLocalTime(), Local(2024, 11, 3, 1, 30));
    EXPECT_EQ(Utc(2024, 11, 3, 6, 30).ToLocalTime(), Local(2024, 11, 3, 1, 30));
    // Both 05:30 and 06:30 UTC show as 01:30; going back picks the later one, so the earlier
    // instant is not recovered.
    EXPECT_EQ(Local(2024, 11, 3, 1, 30).ToUniversalTime(), Utc(2024, 11, 3, 6, 30));
    // One second before the repeated hour only summer time applies, hence plus four hours; from
    // 02:00 on only standard time does, hence plus five.
    EXPECT_EQ(Local(2024, 11, 3, 0, 59, 59).ToUniversalTime(), Utc(2024, 11, 3, 4, 59, 59));
    EXPECT_EQ(Local(2024, 11, 3, 2, 0).ToUniversalTime(), Utc(2024, 11, 3, 7, 0));
}

TEST(DateTime, LocalRoundTripAcrossAYearInManyZones) {
    // Every instant maps to a wall time that maps back to it, except the first pass through a
    // repeated hour, which comes back as its standard-time twin: the same wall time, an hour later
    // (half an hour on Lord Howe Island).
    const char* zones[] = {"UTC",          "America/New_York", "Europe/London",     "Australia/Lord_Howe",
                           "Asia/Kolkata", "Pacific/Chatham",  "America/Sao_Paulo", "Asia/Tokyo"};
    for (const char* name : zones) {
        SCOPED_TRACE(name);
        ScopedTimeZone zone(name);
        int twins = 0;
        // Seven minutes does not divide an hour, so successive hours are sampled at different
        // minutes, and a repeated hour still gets at least eight samples.
        for (DateTime u = Utc(2024, 1, 1); u < Utc(2025, 1, 1); u = u.AddMinutes(7)) {
            const DateTime local = u.ToLocalTime();
            const DateTime back = local.ToUniversalTime();
            if (back != u) {
                ++twins;
                // A mismatch is accepted only as a twin: the same wall time, strictly later, and
                // by no more than an hour. A wrong offset fails one of these three checks.
                ASSERT_EQ(back.ToLocalTime(), local) << u.ToString();
                ASSERT_GT(back, u) << u.ToString();
                ASSERT_LE(back - u, TimeSpan::FromHours(1)) << u.ToString();
            }
        }
        // Without a count above zero the twin checks might never have run, so two zones known to
        // repeat an hour must produce some.
        if (std::string(name) == "America/New_York" || std::string(name) == "Europe/London") {
            EXPECT_GT(twins, 0);  // the autumn hour
        }
        // With a constant offset each instant must come back unchanged.
        if (std::string(name) == "UTC" || std::string(name) == "Asia/Tokyo") {
            EXPECT_EQ(twins, 0);
        }
    }
}
