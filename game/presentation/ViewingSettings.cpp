/*
 * Holds the sleep timer and reduced motion settings in memory and writes a change to the
 * preferences when the caller passes them. Minutes go through ValidMinutes on load and on set, so
 * _sleepMinutes stays one of SleepChoices. The methods that can alter reduced motion end in Apply,
 * which hands the combined result to engine::Motion.
 */
#include "game/presentation/ViewingSettings.h"

#include <algorithm>

#include "engine/core/Motion.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/StorageError.h"

namespace Aquarium::Presentation {
namespace {

int ValidMinutes(int minutes) {
    const auto& c = ViewingSettings::SleepChoices;
    // A stored 45, for example, is not among the choices and becomes 0.
    return std::find(c.begin(), c.end(), minutes) != c.end() ? minutes : 0;
}

}  // namespace

int ViewingSettings::NextSleepChoice(int minutes) {
    auto it = std::find(SleepChoices.begin(), SleepChoices.end(), minutes);
    // 30 gives 60; 90 is the last choice and wraps to 0; a value outside the list, such as 20,
    // also gives 0.
    if (it == SleepChoices.end() || ++it == SleepChoices.end()) return SleepChoices.front();
    return *it;
}

void ViewingSettings::Load(engine::Preferences& prefs) {
    try {
        _sleepMinutes = ValidMinutes(prefs.GetInt(SleepTimerKey, 0));
        if (prefs.HasKey(ReducedMotionKey)) _reducedMotion = prefs.GetInt(ReducedMotionKey, 0) != 0;
    } catch (const engine::WrongTypeError&) {
        // A value of another type under our key: the defaults, written over at the next change.
        _sleepMinutes = 0;
        // Emptied, not set to false: ReducedMotion() then falls back to the desktop hint.
        _reducedMotion.reset();
    }
    Apply();
}

void ViewingSettings::SetSleepMinutes(int minutes, engine::Preferences* prefs) {
    _sleepMinutes = ValidMinutes(minutes);
    if (prefs) prefs->SetInt(SleepTimerKey, _sleepMinutes);
}

void ViewingSettings::SetReducedMotion(bool reduced, engine::Preferences* prefs) {
    _reducedMotion = reduced;
    if (prefs) prefs->SetInt(ReducedMotionKey, reduced ? 1 : 0);
    Apply();
}

void ViewingSettings::SetDesktopHint(bool reduced) {
    _desktopReduced = reduced;
    Apply();
}

void ViewingSettings::Apply() const { engine::Motion::SetReduced(ReducedMotion()); }

}  // namespace Aquarium::Presentation
