#pragma once
// The day arithmetic of the daily rewards. A day is named by its local calendar date as
// year * 10000 + month * 100 + day (7 March 2025 -> 20250307), so later dates have larger keys.
// The daily counters are reset only when someone calls ResetDailyBonus (the game scene's start,
// the bonus dialog), never at midnight by themselves. While the bonus dialog offers the day's
// bonus, the scene's start leaves the day to the dialog.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::Domain {

class DailyBonus : public engine::Component {
protected:
    void Inject(engine::Container& container) override;

public:
    /// For scenes and tests that wire the store by hand.
    void SetSaveDataManager(SaveDataManager& saveDataManager);

    /// The day key of the current local date.
    static std::int32_t GetTodayInt();
    /// The day key of `date`'s calendar date, as it reads (no time-zone conversion).
    static std::int32_t DayKey(const engine::DateTime& date);
    /// How far ahead of today a stored day may lie and still be waited for.
    static constexpr std::int64_t MaxDaysAhead = 7;

    /// True when the stored day of the last reset lies before today. A stored day after today
    /// (the clock was set back) is not a new day, unless it lies more than MaxDaysAhead days
    /// ahead: then it was begun under a wrong clock and today is a new day.
    bool ShouldResetDailyBonus();
    /// Days since 1970-01-01 of the calendar date a day key names; nullopt when it names none.
    static std::optional<std::int64_t> DayNumber(std::int64_t key);
    /// Starts a new day: stores today's key, then zeroes the video and treasure box counters.
    void ResetDailyBonus();

    /// The bonus dialog is offering today's bonus: the day starts when the dialog closes (with the
    /// payment, in one commit), not at the scene's start, so that a bonus left in its dialog by a
    /// quit or a crash is offered again on the next start.
    void HoldDayForBonus() { _heldForBonus = true; }
    [[nodiscard]] bool DayHeldForBonus() const { return _heldForBonus; }

    /// ShouldResetDailyBonus on a given store.
    static bool IsNewDay(SaveDataManager& save);
    /// ResetDailyBonus on a given store (its writes join the caller's batch, if any).
    static void StartDay(SaveDataManager& save);

private:
    SaveDataManager& Save();

    engine::Ref<SaveDataManager> _saveDataManager;
    bool _heldForBonus = false;
};

}  // namespace Aquarium::Domain
