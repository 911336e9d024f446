// The day key of the local date and the daily reset of the reward counters.
#include <gtest/gtest.h>

#include "game/domain/DailyBonus.h"
#include "tests/game/domain/DomainFixture.h"

using Aquarium::SaveDataManager;
using Aquarium::Domain::DailyBonus;

namespace {

class DailyBonusTest : public DomainTest::DomainFixture {
protected:
    DailyBonusTest() { bonus = scene->CreateGameObject("DailyBonus")->AddComponent<DailyBonus>(); }
    int SpawnTimes() { return save->Load<std::int32_t>(SaveDataManager::RecordType_TreasureBoxSpawnTimes); }

    DailyBonus* bonus = nullptr;
};

}  // namespace

TEST_F(DailyBonusTest, DayKeysFollowTheLocalCalendar) {
    struct Case {
        engine::DateTime local;
        int key;
    };
    for (const Case& c : {Case{Local(2025, 3, 7), 20250307}, Case{Local(2024, 12, 31, 23, 59, 59), 20241231},
                          Case{Local(2025, 1, 1, 0, 0, 0), 20250101}, Case{Local(2024, 2, 29, 0, 0, 1), 20240229}}) {
        clock->SetLocal(c.local);
        EXPECT_EQ(DailyBonus::GetTodayInt(), c.key) << c.local;
    }
    // 20:00 UTC on 6 March is already 7 March in Tokyo.
    clock->SetUtc(engine::DateTime(2025, 3, 6, 20, 0, 0, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(DailyBonus::GetTodayInt(), 20250307);
}

TEST_F(DailyBonusTest, AResetStartsTheDayOnce) {
    // A new save stores day 0: the first start is a new day.
    EXPECT_EQ(save->LoadResettedDailyBonusDateTime(), 0);
    EXPECT_TRUE(bonus->ShouldResetDailyBonus());

    save->SaveWatchPointAddedVideoTimes(4);
    save->Save(SaveDataManager::RecordType_TreasureBoxSpawnTimes, 10);
    bonus->ResetDailyBonus();
    EXPECT_EQ(save->LoadResettedDailyBonusDateTime(), 20250307);
    EXPECT_EQ(save->LoadWatchPointAddedVideoTimes(), 0);
    EXPECT_EQ(SpawnTimes(), 0);

    // Later the same day: no new day.
    clock->SetLocal(Local(2025, 3, 7, 23, 59, 59));
    EXPECT_FALSE(bonus->ShouldResetDailyBonus());
    clock->SetLocal(Local(2025, 3, 8, 0, 0, 0));
    EXPECT_TRUE(bonus->ShouldResetDailyBonus());
}

TEST_F(DailyBonusTest, NewYearIsANewDay) {
    clock->SetLocal(Local(2024, 12, 31, 23, 59, 0));
    bonus->ResetDailyBonus();
    EXPECT_FALSE(bonus->ShouldResetDailyBonus());
    clock->Advance(60);
    EXPECT_TRUE(bonus->ShouldResetDailyBonus());
}

TEST_F(DailyBonusTest, AClockSetBackWaitsUntilTheStoredDayHasPassed) {
    clock->SetLocal(Local(2025, 3, 10));
    bonus->ResetDailyBonus();
    for (auto [day, expected] : {std::pair{7, false}, {10, false}, {11, true}}) {
        clock->SetLocal(Local(2025, 3, day));
        EXPECT_EQ(bonus->ShouldResetDailyBonus(), expected) << day;
    }
    // Junk in the record is not validated, and cannot overflow the comparison.
    save->SaveResettedDailyBonusDateTime(INT32_MIN);
    EXPECT_TRUE(bonus->ShouldResetDailyBonus());
    save->SaveResettedDailyBonusDateTime(INT32_MAX);
    EXPECT_FALSE(bonus->ShouldResetDailyBonus());
}

// A day begun under a clock that was set forward does not lock the bonus until that date: a few
// days ahead are waited for (a time zone, a clock set back), further ahead today is a new day.
TEST_F(DailyBonusTest, AStoredDayFarAheadWasBegunUnderAWrongClockAndTodayIsANewDay) {
    clock->SetLocal(Local(2025, 3, 7));
    struct Case {
        std::int32_t stored;
        bool newDay;
    };
    for (const Case& c : {Case{20250308, false}, Case{20250314, false}, Case{20250315, true}, Case{20260306, true},
                          Case{20991231, true}, Case{20250332, false} /* no such date: compared as it is */,
                          Case{20251301, false}, Case{INT32_MAX, false}}) {
        save->SaveResettedDailyBonusDateTime(c.stored);
        EXPECT_EQ(bonus->ShouldResetDailyBonus(), c.newDay) << c.stored;
    }
    // Once today has begun, the day is today again.
    save->SaveResettedDailyBonusDateTime(20991231);
    bonus->ResetDailyBonus();
    EXPECT_EQ(save->LoadResettedDailyBonusDateTime(), 20250307);
    EXPECT_FALSE(bonus->ShouldResetDailyBonus());
}

TEST(DailyBonusDays, DayNumbersCountCalendarDays) {
    using Aquarium::Domain::DailyBonus;
    EXPECT_EQ(DailyBonus::DayNumber(19700101), 0);
    EXPECT_EQ(DailyBonus::DayNumber(20250307), 20154);
    EXPECT_EQ(*DailyBonus::DayNumber(20250301) - *DailyBonus::DayNumber(20250228), 1);
    EXPECT_EQ(*DailyBonus::DayNumber(20240301) - *DailyBonus::DayNumber(20240228), 2) << "a leap year";
    EXPECT_EQ(*DailyBonus::DayNumber(20250101) - *DailyBonus::DayNumber(20241231), 1);
    for (std::int64_t junk : {0LL, 20250229LL, 20250431LL, 20250100LL, 20251301LL, -20250307LL, 2147483647LL})
        EXPECT_EQ(DailyBonus::DayNumber(junk), std::nullopt) << junk;
}
