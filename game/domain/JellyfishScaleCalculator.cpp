/*
 * Derives a jellyfish's size from its saved birthday. The age step parses the stored text and
 * subtracts it from the current time; the scale step turns that span into a factor. Nothing is
 * cached, so each call reads the store again.
 */
#include "game/domain/JellyfishScaleCalculator.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Domain {

JellyfishScaleCalculator::JellyfishScaleCalculator(engine::Container& container)
    : _saveDataManager(SaveDataManager::Instance()) {}

JellyfishScaleCalculator::JellyfishScaleCalculator(SaveDataManager& saveDataManager)
    : _saveDataManager(&saveDataManager) {}

bool JellyfishScaleCalculator::CalcJellyfishAge(std::int32_t jellyfishId, engine::TimeSpan& dateDiff) const {
    std::optional<std::string> text;
    if (SaveDataManager* save = _saveDataManager.Get()) text = save->LoadJellyfishAge(jellyfishId);
    std::optional<engine::DateTime> birthday;
    if (text) birthday = engine::DateTime::TryParse(*text, engine::DateTimeKind::Local);
    // A missing store, missing text and unparsable text all end here.
    if (!birthday) {
        engine::Log::Info("jellyfishID=" + std::to_string(jellyfishId) + ", birthDayString=" + text.value_or(""));
        dateDiff = engine::TimeSpan();
        return false;
    }
    dateDiff = engine::Clock::Current().Now() - *birthday;
    return true;
}

float JellyfishScaleCalculator::GetCurrentScale(std::int32_t jellyfishId) const {
    engine::TimeSpan age;
    if (!CalcJellyfishAge(jellyfishId, age)) return NotBirthJellyfishScale;
    // Clamping keeps a birthday in the future at ScaleMin and an old one at ScaleMax. With the
    // default values, 5 days gives t = 0.5 and a size of 0.66.
    const float t = engine::Mathf::Clamp01(static_cast<float>(age.TotalDays()) / ScaleMaxDay);
    return ScaleMin + (ScaleMax - ScaleMin) * t;
}

}  // namespace Aquarium::Domain
