#pragma once
// A money logger for testers: a plain object with the save store, made through its factory by the
// game scene's container. Kept header-light so the scene's installer can bind the factory.
#include "engine/di/Container.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Debug {

class DebugHelper {
public:
    /// Makes DebugHelpers with the container's save store (bound by the game scene's installer).
    class Factory {
    public:
        explicit Factory(engine::Container& container) : _saveDataManager(SaveDataManager::Instance()) {}
        [[nodiscard]] DebugHelper Create() const { return DebugHelper(_saveDataManager); }

    private:
        SaveDataManager* _saveDataManager;
    };

    explicit DebugHelper(SaveDataManager* saveDataManager) : _saveDataManager(saveDataManager) {}

    /// Logs "<color=green>Debug Money ={0}</color>" with the current money.
    void Print() const;

private:
    SaveDataManager* _saveDataManager;
};

}  // namespace Aquarium::Debug
