/*
 * Searches the current Runtime's listeners and stops at the first one that is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Runtime.h"

namespace engine {

bool AudioListener::AnyActive() {
    for (AudioListener* listener : Runtime::Current().FindObjectsOfType<AudioListener>())
        if (listener->Enabled()) return true;
    return false;
}

}  // namespace engine
