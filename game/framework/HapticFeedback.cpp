#include "game/framework/HapticFeedback.h"

namespace Velmar {

// The feedback kinds are accepted and dropped: on Android the facade is silent by design, and the
// desktop and headless builds have nothing to vibrate.
void HapticFeedback::PlaytHapticImpact(ImpactFeedback) {}

void HapticFeedback::PlayNotification(NotificationFeedback) {}

void HapticFeedback::PlaySelection() {}

void HapticFeedback::SetAndroidEmulate(bool enable) { enableAndroidEmulate = enable; }

bool HapticFeedback::AndroidEmulate() { return enableAndroidEmulate; }

}  // namespace Velmar
