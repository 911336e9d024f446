#pragma once
// One entry of the shop catalogue, a plain value record. What `prefabFileName` holds depends on the
// category: the species' template name (Jellyfish), the track name (BGM), the 1-based background
// number as decimal text (Background), or the granted amount as decimal text (Diamond).
#include <cstdint>
#include <string>

#include "game/save/Category.h"

namespace Aquarium::Data {

struct ShopParam {
    /// The store lists the entry only when true.
    bool enable = true;
    /// Carried in the record; nothing orders by it.
    std::int32_t sortOrder = 0;
    /// Key of every lookup and of the saved ownership records.
    std::int32_t productId = 0;
    Category categoryId = Category::Jellyfish;
    /// Localisation key of the product name.
    std::string name;
    /// Price in the currency that `currencyType` names.
    std::int32_t price = 0;
    /// Description line of a Jellyfish entry; not read for other categories.
    std::string detail;
    /// Category-dependent payload (see the top of this file).
    std::string prefabFileName;
    CurrencyType currencyType = CurrencyType::Diamond;
};

}  // namespace Aquarium::Data
