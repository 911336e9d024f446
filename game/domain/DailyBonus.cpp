#include "game/domain/DailyBonus.h"

#include <optional>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Domain {

void DailyBonus::Inject(engine::Container& container) { _saveDataManager = SaveDataManager::Instance(); }

void DailyBonus::SetSaveDataManager(SaveDataManager& saveDataManager) { _saveDataManager = &saveDataManager; }

SaveDataManager& DailyBonus::Save() {
    if (!_saveDataManager) throw std::logic_error("DailyBonus used without a SaveDataManager");
    return *_saveDataManager;
}

std::int32_t DailyBonus::DayKey(const engine::DateTime& date) {
    // Month 3, day 7 adds 307 to the year's part. Later dates give larger numbers, so keys compare
    // as dates do.
    return date.Year() * 10000 + date.Month() * 100 + date.Day();
}

std::int32_t DailyBonus::GetTodayInt() { return DayKey(engine::Clock::Current().Now()); }

bool DailyBonus::ShouldResetDailyBonus() { return IsNewDay(Save()); }

void DailyBonus::ResetDailyBonus() { StartDay(Save()); }

std::optional<std::int64_t> DailyBonus::DayNumber(std::int64_t key) {
    const std::int64_t y = key / 10000, m = key / 100 % 100, d = key % 100;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return std::nullopt;
    constexpr int MonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > MonthDays[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nullopt;
    // Days from the civil date (proleptic Gregorian), counted from 1970-01-01.
    const std::int64_t yy = m <= 2 ? y - 1 : y;
    const std::int64_t era = yy / 400;
    const std::int64_t yoe = yy - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool DailyBonus::IsNewDay(SaveDataManager& save) {
    const std::int64_t today = GetTodayInt();
    const std::int64_t stored = save.LoadResettedDailyBonusDateTime();
    // 64 bits so that no stored value can overflow the difference.
    if (today - stored > 0) return true;
    // A day begun "after" today means the clock has gone back since. A few days are honoured (a
    // time zone crossed, a clock set back to collect again): no new day until the date passes
    // the stored one. Further ahead, the day was begun under a clock that was wrong; waiting
    // for that date would lock the bonus for months or years, so today counts as a new day.
    // A key that names no calendar date is compared as it is.
    const std::optional<std::int64_t> storedDay = DayNumber(stored);
    const std::optional<std::int64_t> todayDay = DayNumber(today);
    return storedDay && todayDay && *storedDay - *todayDay > MaxDaysAhead;
}

void DailyBonus::StartDay(SaveDataManager& save) {
    // One commit: a kill part-way cannot leave the day begun with yesterday's counters.
    auto batch = save.BeginBatch("the start of a new day");
    save.SaveResettedDailyBonusDateTime(GetTodayInt());
    save.SaveWatchPointAddedVideoTimes(0);
    save.Save(SaveDataManager::RecordType_TreasureBoxSpawnTimes, 0);
    batch.Commit();
}

}  // namespace Aquarium::Domain
