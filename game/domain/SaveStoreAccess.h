#pragma once
// How domain objects reach the save store: the scene's binding when there is one (tests and scenes
// bind the instance they use), else the store's single instance.
#include "engine/di/Container.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium {

/// The bound SaveDataManager, or SaveDataManager::Instance() when the container has none.
inline SaveDataManager* ResolveSaveDataManager(engine::Container& container) {
    if (auto* bound = container.TryResolve<SaveDataManager>()) return bound;
    return SaveDataManager::Instance();
}

}  // namespace Aquarium
