#pragma once
// Reads the shop catalogue from its JSON file and checks it against the rules the rest of the game
// relies on, so that a broken catalogue stops the game at start with one message instead of
// surfacing later as a missing species or an unparsable background number.
//
// File layout: { "shopData": [ { "enable": true, "sortOrder": 1, "productId": 1, "categoryId": 0,
//   "name": "Moon Jelly", "price": 0, "detail": "...", "prefabFileName": "Jellyfish1",
//   "currencyType": 0 }, ... ] }  with categoryId and currencyType as their integer values.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/domain/ShopParam.h"

namespace Aquarium::Data {

/// A catalogue that cannot be used; the message names the file and, where there is one, the entry.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ShopCatalogueLoader {
public:
    /// Where the shipped catalogue lives, relative to the assets folder.
    static inline const std::string CataloguePath = "data/shop.json";

    /// Reads the shipped catalogue (engine::Resources::AssetPath of CataloguePath).
    /// Throws CatalogueError as Load does.
    static std::vector<ShopParam> LoadDefault(std::int32_t backgroundCount);
    /// Reads and checks the catalogue at `path`. `backgroundCount` is the number of backgrounds the
    /// scene has; Background payloads must lie in 1..backgroundCount. Throws CatalogueError for a
    /// missing or malformed file, a field missing or of the wrong type, an unknown category or
    /// currency, a bad Background or Diamond payload, or a missing species 1, 8 or 9 (or a missing
    /// default track 5 / background 6).
    static std::vector<ShopParam> Load(const std::string& path, std::int32_t backgroundCount);
    /// As Load, from JSON text; `sourceName` names the origin in error messages.
    static std::vector<ShopParam> Parse(const std::string& json, const std::string& sourceName,
                                        std::int32_t backgroundCount);
};

}  // namespace Aquarium::Data
