#include "game/domain/DailyBonus.h"

#include <stdexcept>

#include "engine/core/Clock.h"
#include "game/domain/SaveStoreAccess.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Domain {

void DailyBonus::Inject(engine::Container& container) { _saveDataManager = ResolveSaveDataManager(container); }

void DailyBonus::SetSaveDataManager(SaveDataManager& saveDataManager) { _saveDataManager = &saveDataManager; }

SaveDataManager& DailyBonus::Save() {
    if (!_saveDataManager) throw std::logic_error("DailyBonus used without a SaveDataManager");
    return *_saveDataManager;
}

std::int32_t DailyBonus::DayKey(const engine::DateTime& date) {
    return date.Year() * 10000 + date.Month() * 100 + date.Day();
}

std::int32_t DailyBonus::GetTodayInt() { return DayKey(engine::Clock::Current().Now()); }

bool DailyBonus::ShouldResetDailyBonus() { return IsNewDay(Save()); }

void DailyBonus::ResetDailyBonus() { StartDay(Save()); }

bool DailyBonus::IsNewDay(SaveDataManager& save) {
    // Only the sign of the difference matters; 64 bits so that no stored value can overflow it.
    return std::int64_t{GetTodayInt()} - save.LoadResettedDailyBonusDateTime() > 0;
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
