// The shop catalogue loader on arbitrary text: it must either return entries that pass its own
// rules or throw CatalogueError. Any other exception, a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/domain/ShopCatalogueLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    constexpr std::int32_t backgroundCount = 8;
    try {
        const auto entries = Aquarium::Data::ShopCatalogueLoader::Parse(text, "fuzz.json", backgroundCount);
        std::set<std::int32_t> ids;
        for (const auto& p : entries) {
            // The loader refuses prices and grants outside 0..MaxAmount and an id used twice.
            if (p.price < 0 || p.price > Aquarium::Data::ShopCatalogueLoader::MaxAmount) std::abort();
            if (!ids.insert(p.productId).second) std::abort();
            if (p.categoryId == Aquarium::Category::Diamond) {
                const long long grant = std::stoll(p.prefabFileName);
                if (grant < 0 || grant > Aquarium::Data::ShopCatalogueLoader::MaxAmount) std::abort();
            }
        }
    } catch (const Aquarium::Data::CatalogueError&) {
    }
    return 0;
}
