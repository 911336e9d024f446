/*
 * Counts the seconds without input and, past the set minutes, returns a falling level factor.
 * Activity clears both the count and the one-time dim signal.
 */
#include "game/app/SleepTimer.h"

#include <algorithm>
#include <cmath>

namespace Aquarium::App {

void SleepTimer::SetMinutes(int minutes) {
    if (minutes == _minutes) return;
    _minutes = std::max(minutes, 0);
    _elapsed = 0.0f;
    _dimmed = false;
}

SleepTimer::Step SleepTimer::Update(float dt, bool activity) {
    Step step;
    if (_minutes <= 0) return step;
    if (activity) {
        _elapsed = 0.0f;
        _dimmed = false;
        return step;
    }
    if (std::isfinite(dt) && dt > 0.0f) _elapsed += dt;
    const float over = _elapsed - Seconds();
    if (over < 0.0f) return step;
    // With 1 minute set, 75 idle seconds are 15 over, giving 1 - 15/30 = 0.5; from 90 seconds on
    // it stays 0.
    step.fade = std::clamp(1.0f - over / FadeSeconds, 0.0f, 1.0f);
    if (!_dimmed) {
        _dimmed = true;
        step.dimNow = true;
    }
    return step;
}

}  // namespace Aquarium::App
