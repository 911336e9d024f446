#pragma once
// The shop catalogue, fixed game data that never changes at run time. It is also an installer:
// building the scene's container binds this very component, so ShopModel and the store views
// receive it by injection. The content fills it from the shipped file (ShopCatalogueLoader).
#include <cstdint>
#include <vector>

#include "engine/di/Installer.h"
#include "game/domain/ShopParam.h"

namespace Aquarium::Data {

class ShopData : public engine::Installer {
public:
    /// Binds this component as the scene's ShopData instance.
    void InstallBindings(engine::Container& container) override;

    /// Replaces the catalogue; meant for scene building, before anything reads it.
    void SetData(std::vector<ShopParam> data) { _shopData = std::move(data); }
    /// The catalogue entries in stored order.
    [[nodiscard]] const std::vector<ShopParam>& Data() const { return _shopData; }
    /// Number of entries, all categories, enabled or not.
    [[nodiscard]] std::int32_t ProductNum() const { return static_cast<std::int32_t>(_shopData.size()); }

private:
    std::vector<ShopParam> _shopData;
};

}  // namespace Aquarium::Data
