#pragma once
// Reads the shop catalogue from its JSON file and checks it against the rules the rest of the game
// relies on, so that a broken catalogue stops the game at start with one message instead of
// surfacing later as a missing species or an unparsable background number.
//
// File layout: { "shopData": [ { "enable": true, "sortOrder": 1, "productId": 1, "categoryId": 0,
//   "name": "Moon Jelly", "price": 0, "detail": "...", "prefabFileName": "Jellyfish1",
//   "currencyType": 0 }, ... ] }  with categoryId and currencyType as their integer values.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/PrintableText.h"
#include "game/domain/ShopParam.h"

namespace Aquarium::Data {

/// A catalogue that cannot be used; the message names the file and, where there is one, the entry.
/// Control bytes in it (from the file's own text) are escaped as \xNN.
class CatalogueError : public std::runtime_error {
public:
    explicit CatalogueError(const std::string& message) : std::runtime_error(engine::Printable(message)) {}
};

class ShopCatalogueLoader {
public:
    /// Where the shipped catalogue lives, relative to the assets folder.
    static inline const std::string CataloguePath = "data/shop.json";
    /// A larger file is refused unread: the catalogue is a few KiB of text.
    static constexpr std::size_t MaxBytes = 4u * 1024u * 1024u;
    /// The largest price or pack grant an entry may hold. Far above any real price, and small
    /// enough that a grant from an empty balance is never near the int32 ceiling that the
    /// balances saturate at (21 grants of it are needed to reach it).
    static constexpr std::int32_t MaxAmount = 100'000'000;

    /// Reads the shipped catalogue (engine::Resources::AssetPath of CataloguePath).
    /// Throws CatalogueError as Load does.
    static std::vector<ShopParam> LoadDefault(std::int32_t backgroundCount);
    /// Reads and checks the catalogue at `path`. `backgroundCount` is the number of backgrounds the
    /// scene has; Background payloads must lie in 1..backgroundCount. Throws CatalogueError for a
    /// missing, oversized or malformed file (or one that is not a regular file), a key twice in
    /// one object, a field missing or of the wrong type, an unknown category or currency, a
    /// negative price or grant or one above MaxAmount, a bad Background or Diamond payload, a
    /// productId used twice, or a missing species 1, 8 or 9 (or a missing default track 5 /
    /// background 6).
    static std::vector<ShopParam> Load(const std::string& path, std::int32_t backgroundCount);
    /// As Load, from JSON text; `sourceName` names the origin in error messages.
    static std::vector<ShopParam> Parse(const std::string& json, const std::string& sourceName,
                                        std::int32_t backgroundCount);
};

}  // namespace Aquarium::Data
