/*
 * Reads the balance from the save store on each call and logs it, or logs 0 without a store.
 */
#include "game/debug/DebugHelper.h"

#include <string>

#include "engine/core/Log.h"

namespace Aquarium::Debug {

void DebugHelper::Print() const {
    const std::int32_t money = _saveDataManager ? _saveDataManager->GetMoney() : 0;
    engine::Log::Info("<color=green>Debug Money =" + std::to_string(money) + "</color>");
}

}  // namespace Aquarium::Debug
