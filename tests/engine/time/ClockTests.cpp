/*
 * Checks the source of the current time: what the default clock reads, how a hand-driven clock is
 * set and advanced, and how clocks are swapped and put back. Readings go through one static access
 * point, so installing another clock changes what callers see, even those holding an older
 * reference. Scoped installs nest and are undone in reverse order. The last test reads from a
 * worker thread while the main thread swaps clocks, and joins the worker before the clocks go
 * away.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <thread>

#include "engine/core/Clock.h"
#include "tests/support/ScopedTimeZone.h"

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using engine::ManualClock;
using engine::ScopedClock;

namespace {

// Whole seconds since the start of 1970; the integer division drops the fraction. No zone is
// converted here, so the value passed in must already be UTC.
std::int64_t UnixSeconds(DateTime utc) {
    return (utc - DateTime(1970, 1, 1)).Ticks() / engine::TimeSpan::TicksPerSecond;
}

}  // namespace

TEST(Clock, SystemClockIsInstalledByDefaultAndReadsTheSystemTime) {
    ASSERT_NE(dynamic_cast<engine::SystemClock*>(Clock::Installed().get()), nullptr);
    // The clock is read between two calls of time(), which bracket the value it may return.
    const std::int64_t before = std::time(nullptr);
    const DateTime now = Clock::Current().UtcNow();
    const std::int64_t after = std::time(nullptr);
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    // time() reads the kernel's coarse clock, which may lag the precise one by a tick: a second of slack.
    EXPECT_GE(UnixSeconds(now), before - 1);
    EXPECT_LE(UnixSeconds(now), after + 1);
}

TEST(Clock, ManualClockSetsAndAdvances) {
    // Tokyo is nine hours ahead of UTC and has no daylight saving, so midnight UTC is 09:00 local
    // whatever zone the machine is in.
    ScopedTimeZone zone("Asia/Tokyo");
    ManualClock clock;
    EXPECT_EQ(clock.UtcNow(), DateTime(1970, 1, 1));

    clock.SetUtc(DateTime(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 1, 1));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(clock.Now(), DateTime(2024, 1, 1, 9));
    EXPECT_EQ(clock.Now().Kind(), DateTimeKind::Local);

    clock.SetLocal(DateTime(2024, 6, 1, 12, 0, 0));  // unspecified is read as local here
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 6, 1, 3));
    // 12:00 in Tokyo is 03:00 UTC; taken as UTC without conversion it would read 12:00.
    clock.SetUtc(DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Local));  // a local value is converted
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 6, 1, 3));

    // 630.5 seconds are 10 minutes, 30 seconds and 500 milliseconds, so the fraction must survive.
    clock.Advance(630.5);
    EXPECT_EQ(clock.Now(), DateTime(2024, 6, 1, 12, 10, 30, 500));
    clock.Advance(-3600);
    EXPECT_EQ(clock.Now(), DateTime(2024, 6, 1, 11, 10, 30, 500));

    const ManualClock started(DateTime(2030, 5, 5, 5, 5, 5, 0, DateTimeKind::Utc));
    EXPECT_EQ(started.UtcNow(), DateTime(2030, 5, 5, 5, 5, 5));
}

TEST(Clock, ScopedClockInstallsAndRestoresInNestedOrder) {
    engine::Runtime rt;  // clocks are installed in it
    // Taken before any swap, to show below that a kept reference is not tied to the clock
    // installed at that time.
    Clock& current = Clock::Current();
    const auto original = Clock::Installed();
    auto outer = std::make_shared<ManualClock>(DateTime(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    auto inner = std::make_shared<ManualClock>(DateTime(2021, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    {
        ScopedClock a(outer);
        EXPECT_EQ(Clock::Installed(), outer);
        EXPECT_EQ(current.UtcNow(), DateTime(2020, 1, 1));  // the old reference follows the new clock
        {
            ScopedClock b(inner);
            EXPECT_EQ(Clock::Current().UtcNow(), DateTime(2021, 1, 1));
            inner->Advance(60);
            EXPECT_EQ(current.UtcNow(), DateTime(2021, 1, 1, 0, 1));
        }
        EXPECT_EQ(Clock::Installed(), outer);
        EXPECT_EQ(current.UtcNow(), DateTime(2020, 1, 1));
    }
    EXPECT_EQ(Clock::Installed(), original);

    {
        // A null pointer installs a system clock of its own, a different object from the original
        // one.
        ScopedClock systemAgain(nullptr);
        EXPECT_NE(dynamic_cast<engine::SystemClock*>(Clock::Installed().get()), nullptr);
        EXPECT_NE(Clock::Installed(), original);
    }
    EXPECT_EQ(Clock::Installed(), original);
}

TEST(Clock, WorkerReadsWhileTheMainThreadSwapsAndAdvancesClocks) {
    engine::Runtime rt;  // clocks are installed in it
    // Run under ThreadSanitizer to check the locking; here it checks that every reading is a moment
    // that was really set.
    const DateTime start(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    auto first = std::make_shared<ManualClock>(start);
    ScopedClock scope(first);
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::atomic<int> reads{0};
    std::thread worker([&] {
        while (!stop.load()) {
            const DateTime now = Clock::Current().UtcNow();
            const std::int64_t offset = (now - start).Ticks();
            // Every clock here is set to the start plus whole seconds, so a negative or fractional
            // offset is a moment nobody set.
            if (offset < 0 || offset % engine::TimeSpan::TicksPerSecond != 0) bad.fetch_add(1);
            reads.fetch_add(1);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Swaps in a new clock at steps 0, 100, 200 and so on up to 1900, each set that many
        // seconds after the start.
        if (i % 100 == 0) Clock::SetCurrent(std::make_shared<ManualClock>(start.AddWholeSeconds(i)));
        first->Advance(1);
    }
    while (reads.load() == 0) std::this_thread::yield();
    // Stopped only after at least one reading, since zero bad readings out of none would prove
    // nothing.
    stop.store(true);
    worker.join();
    EXPECT_EQ(bad.load(), 0);
}
