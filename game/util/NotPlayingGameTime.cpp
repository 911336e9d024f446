/*
 * Writes the current clock reading as decimal text under one preferences key on pause and on quit,
 * each write replacing the one before, and subtracts it from a fresh reading on request. Inject or
 * SetPreferences has to run before the other methods, which all go through the stored pointer.
 */
#include "game/util/NotPlayingGameTime.h"

#include <charconv>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/storage/Preferences.h"
#include "game/util/TimeUtil.h"

namespace Aquarium::Framework {

void NotPlayingGameTime::Inject(engine::Container& container) {
    _preferences = &container.Resolve<engine::Preferences>();
}

std::int64_t NotPlayingGameTime::getResumeTime() {
    std::string text = _preferences->GetString(ResumeKey, "0");
    std::int64_t left = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), left);
    // The end check also refuses text with a valid start: "12x" parses as 12 but stops at the x,
    // so the 12 already stored has to be reset.
    if (ec != std::errc() || end != text.data() + text.size()) {
        // Treated like a missing record: a very long absence, which every reader handles.
        engine::Log::Warning("NotPlayingGameTime: unreadable leave time \"" + text + "\"; counting from 1970");
        left = 0;
    }
    return TimeUtil::GetUnixTime(engine::Clock::Current().Now()) - left;
}

void NotPlayingGameTime::OnApplicationPause(bool paused) {
    // A resume writes nothing, so the leave time is still there to measure against.
    if (paused) saveTime();
}

void NotPlayingGameTime::OnApplicationQuit() { saveTime(); }

void NotPlayingGameTime::saveTime() {
    _preferences->SetString(ResumeKey, std::to_string(TimeUtil::GetUnixTime(engine::Clock::Current().Now())));
}

}  // namespace Aquarium::Framework
