/*
 * Plays a named effect on the sound manager and turns the std::invalid_argument thrown for it into
 * a logged warning, so callers carry on.
 */
#include "game/framework/GameSounds.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/framework/SoundManager.h"

namespace Aquarium::Framework {

void PlayGameSound(const std::string& name) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    try {
        sound->PlaySE(name);
    } catch (const std::invalid_argument& e) {
        engine::Log::Warning(std::string("GameSounds: ") + e.what());
    }
}

}  // namespace Aquarium::Framework
