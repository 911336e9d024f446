#pragma once
// Queries on the catalogue and on what the save store says is owned. Changes nothing.
// Jellyfish never enter the purchase list (buying one adds a jellyfish instead), so IsPurchased of
// a species id is always false.
#include <cstdint>
#include <optional>

#include "engine/core/Object.h"
#include "game/domain/ShopParam.h"

namespace engine {
class Container;
}

namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::Data {

class ShopData;

class ShopModel {
public:
    /// Made by the container: resolves ShopData; the save store is its single instance.
    explicit ShopModel(engine::Container& container);
    ShopModel(ShopData& shopData, SaveDataManager& saveDataManager);

    /// The first entry in stored order with this id, enabled or not; none when the catalogue lacks it.
    [[nodiscard]] std::optional<ShopParam> GetProduct(std::int32_t productId) const;
    /// Whether the saved purchase list holds the id; read afresh on every call.
    [[nodiscard]] bool IsPurchased(std::int32_t productId) const;
    /// Every catalogue entry of every category.
    [[nodiscard]] std::int32_t GetCreatureTotalCount() const;
    /// Catalogue entries (enabled or not) whose id is in the purchase list; a repeated id counts
    /// each time, listed ids without an entry do not count.
    [[nodiscard]] std::int32_t GetPurchasedCreatureCount() const;

private:
    const ShopData& Shop() const;
    SaveDataManager& Save() const;

    engine::Ref<ShopData> shopData;
    engine::Ref<SaveDataManager> _saveDataManager;
};

}  // namespace Aquarium::Data
