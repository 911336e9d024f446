#include "game/framework/HapticFeedback.h"

#if defined(__EMSCRIPTEN__)
#include "engine/device/web/WebDevice.h"
#include "game/framework/AndroidVibration.h"
#endif

namespace Velmar {

#if defined(__EMSCRIPTEN__)
// The browser build vibrates where the browser can (navigator.vibrate), with the phone patterns.
void HapticFeedback::PlaytHapticImpact(ImpactFeedback feedback) {
    engine::web::Vibrate(AndroidVibration::ImpactPattern(feedback));
}

void HapticFeedback::PlayNotification(NotificationFeedback feedback) {
    engine::web::Vibrate(AndroidVibration::NotificationPattern(feedback));
}

void HapticFeedback::PlaySelection() { engine::web::Vibrate(AndroidVibration::SelectionPattern()); }
#else
// The feedback kinds are accepted and dropped: on Android the facade is silent by design, and the
// desktop and headless builds have nothing to vibrate.
void HapticFeedback::PlaytHapticImpact(ImpactFeedback) {}

void HapticFeedback::PlayNotification(NotificationFeedback) {}

void HapticFeedback::PlaySelection() {}
#endif

void HapticFeedback::SetAndroidEmulate(bool enable) { enableAndroidEmulate = enable; }

bool HapticFeedback::AndroidEmulate() { return enableAndroidEmulate; }

}  // namespace Velmar
