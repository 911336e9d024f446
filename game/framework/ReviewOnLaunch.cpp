/*
 * Raises a stored launch count in Start and opens the store link from Request when the count
 * matches the setting.
 */
#include "game/framework/ReviewOnLaunch.h"

#include "engine/device/LinkOpener.h"
#include "engine/di/Container.h"
#include "engine/storage/Preferences.h"

namespace Velmar {

void Review::Inject(engine::Container& container) {
    if (!_preferences) _preferences = container.TryResolve<engine::Preferences>();
}

void Review::Start() {
    if (!_preferences) return;
    // The first launch stores 0, so a ShowReviewLaunchCount of 4 is matched on the fifth launch.
    const std::int32_t count = _preferences->HasKey(key) ? _preferences->GetInt(key, 0) + 1 : 0;
    _preferences->SetInt(key, count);
}

void Review::Request() {
    if (GetLaunchCount() == ShowReviewLaunchCount) engine::LinkOpener::Open(androidURL);
}

std::int32_t Review::GetLaunchCount() { return _preferences ? _preferences->GetInt(key, 0) : 0; }

}  // namespace Velmar
