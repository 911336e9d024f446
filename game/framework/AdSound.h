#pragma once
// The game's sound around an advert. The scene's sound manager is asked when there is one; an
// advert never makes one on demand (a test world or a scene without sound has none).
#include "engine/core/Runtime.h"
#include "game/framework/SoundManager.h"

namespace Aquarium::Framework::AdSound {

inline void Suspend() {
    if (engine::Runtime::Current().FindObjectOfType<SoundManager>())
        if (auto* sound = SoundManager::Instance()) sound->Suspend();
}

inline void Resume() {
    if (engine::Runtime::Current().FindObjectOfType<SoundManager>())
        if (auto* sound = SoundManager::Instance()) sound->Resume();
}

}  // namespace Aquarium::Framework::AdSound
