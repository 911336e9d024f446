/*
 * Answers from the live catalogue and a freshly loaded purchase list, keeping no copy of either,
 * so a change to one shows in the next call. Both are reached through Shop and Save, which throw
 * once the object behind the handle is gone.
 */
#include "game/domain/ShopModel.h"

#include <algorithm>
#include <stdexcept>

#include "engine/di/Container.h"
#include "game/domain/ShopData.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Data {

// Only ShopData is taken from the container; a SaveDataManager bound there is not consulted, so a
// caller with its own store needs the other constructor.
ShopModel::ShopModel(engine::Container& container)
    : shopData(&container.Resolve<ShopData>()), _saveDataManager(SaveDataManager::Instance()) {}

ShopModel::ShopModel(ShopData& shop, SaveDataManager& saveDataManager)
    : shopData(&shop), _saveDataManager(&saveDataManager) {}

const ShopData& ShopModel::Shop() const {
    // Both live in the scene that owns this model; an empty handle means the model outlived it.
    if (!shopData) throw std::logic_error("ShopModel used after its ShopData was destroyed");
    return *shopData;
}

SaveDataManager& ShopModel::Save() const {
    if (!_saveDataManager) throw std::logic_error("ShopModel used after its SaveDataManager was destroyed");
    return *_saveDataManager;
}

// Returns a copy, which stays valid if the catalogue is replaced later.
std::optional<ShopParam> ShopModel::GetProduct(std::int32_t productId) const {
    for (const ShopParam& p : Shop().Data())
        if (p.productId == productId) return p;
    return std::nullopt;
}

bool ShopModel::IsPurchased(std::int32_t productId) const {
    const auto list = Save().LoadPurchaseProduct();
    return std::find(list.begin(), list.end(), productId) != list.end();
}

std::int32_t ShopModel::GetCreatureTotalCount() const { return Shop().ProductNum(); }

std::int32_t ShopModel::GetPurchasedCreatureCount() const {
    // One read for the whole walk: nothing can buy in between.
    const auto list = Save().LoadPurchaseProduct();
    std::int32_t count = 0;
    // Walks the catalogue rather than the list: a list of 5, 6 and 99 with no entry 99 counts 2.
    for (const ShopParam& p : Shop().Data())
        if (std::find(list.begin(), list.end(), p.productId) != list.end()) ++count;
    return count;
}

}  // namespace Aquarium::Data
