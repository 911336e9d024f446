/*
 * Turns seconds spent away into points. Init stores the start values, cuts the reported absence to
 * whole seconds and runs the catch-up, which adds points and leaves the remainder in
 * restRecoveryTime. The label and the ratio only read that state, so the remaining time does not
 * count down between catch-ups.
 */
#include "game/domain/Satiety.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/util/NotPlayingGameTime.h"

namespace Aquarium::Domain {
namespace {

// float -> int32 truncating toward zero, saturating instead of overflowing for absences beyond
// the int32 range (a corrupt leave time, or the first start after 2038).
std::int32_t TruncateToInt32(float seconds) {
    // NaN goes first because it fails both comparisons below and would reach a cast with undefined
    // behaviour. The upper bound is 2^31 since a float cannot hold 2147483647 exactly.
    if (std::isnan(seconds)) return 0;
    if (seconds >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (seconds <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(seconds);
}

// "{0:00}" of a component that may be negative: "-05", like the usual custom number format.
std::string TwoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%02d", value < 0 ? "-" : "", std::abs(value));
    return buffer;
}

}  // namespace

void Satiety::Init(std::int32_t startPoint, engine::DateTime startRecoveryTime,
                   Framework::NotPlayingGameTime& notPlayingGameTime) {
    point.SetValueAndForceNotify(startPoint);
    // Must be set before the catch-up, whose loop stops at maxPoint: with the initial 0, a start
    // of 0 or more would gain nothing.
    maxPoint = 100;
    lastRecoveryTime = startRecoveryTime;
    const auto away = static_cast<float>(notPlayingGameTime.getResumeTime());
    UpdateActionPointStatusByTotalSeconds(TruncateToInt32(away));
}

void Satiety::UpdateActionPointStatusByTotalSeconds(std::int32_t totalSeconds) {
    std::int32_t t = totalSeconds;
    if (t > recoveryUnitSeconds) {
        bool added = false;
        // The comparison is strict: with room in the pool, 95 seconds add 3 points and leave t = 5
        // (rest 25), while 60 seconds add 1 and leave t = 30 (rest 0).
        while (t > recoveryUnitSeconds && point.Value() < maxPoint) {
            lastRecoveryTime = lastRecoveryTime.AddWholeSeconds(recoveryUnitSeconds);
            point.SetValue(point.Value() + 1);
            t -= recoveryUnitSeconds;
            added = true;
        }
        if (added) engine::Log::Info("満腹度減る point=" + std::to_string(point.Value()));
    }
    restRecoveryTime = static_cast<double>(recoveryUnitSeconds) - static_cast<double>(t);
}

bool Satiety::UseActionPoint(std::int32_t usePoint) {
    // Using exactly what is left also ends here: 10 of 10 empties the pool and returns false,
    // while 4 of 10 leaves 6 and returns true.
    if (usePoint >= point.Value()) {
        point.SetValue(0);
        return false;
    }
    // The recovery clock restarts when a full pool is first used.
    if (point.Value() >= maxPoint) lastRecoveryTime = engine::Clock::Current().Now();
    point.SetValue(point.Value() - usePoint);
    return true;
}

void Satiety::RecoveryAllPoint() { point.SetValue(maxPoint); }

std::string Satiety::GetRestRecoveryTimeLabel() const {
    if (point.Value() >= maxPoint) return "00:00";
    const engine::TimeSpan rest = engine::TimeSpan::FromSeconds(restRecoveryTime);
    return TwoDigits(rest.Minutes()) + ":" + TwoDigits(rest.Seconds());
}

float Satiety::ActionPointRatio() const {
    // Before Init both numbers are 0 and this test answers, so that state does not reach the
    // division.
    if (point.Value() >= maxPoint) return 1.0f;
    if (point.Value() == 0) return 0.0f;
    return static_cast<float>(point.Value()) / static_cast<float>(maxPoint);
}

}  // namespace Aquarium::Domain
