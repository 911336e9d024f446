/*
 * Turns Android haptic emulation off in a static hook, then requests a review at Start if a review
 * component is set.
 */
#include "game/framework/ApplicationInitializer.h"

#include "game/framework/HapticFeedback.h"
#include "game/framework/ReviewOnLaunch.h"

namespace Aquarium::Framework {

void ApplicationInitializer::Initialize() { Velmar::HapticFeedback::SetAndroidEmulate(false); }

void ApplicationInitializer::Start() {
    if (Velmar::Review* review = _review.Get()) review->Request();
}

}  // namespace Aquarium::Framework
