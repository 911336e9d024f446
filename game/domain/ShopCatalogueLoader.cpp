/*
 * Turns the shop's JSON text into a list of checked entries, or throws at the first rule broken,
 * so a caller never receives a partial list. A path is read into text first, and the text then
 * passes through four stages: refusals by the JSON reader, the shape of the document, each entry
 * in stored order, and finally the entries the game cannot do without. The order matters, because
 * the last stage looks entries up by id and relies on the ids being unique by then. No state is
 * kept between calls.
 */
#include "game/domain/ShopCatalogueLoader.h"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/resources/DataFile.h"
#include "engine/resources/Resources.h"
#include "game/domain/ProductId.h"
#include "game/util/GameConstants.h"

namespace Aquarium::Data {
namespace {

using nlohmann::json;

// The whole text as a decimal int32 ("12", "-3"); nullopt for anything else (" 1", "1.5", "").
std::optional<std::int32_t> ParseDecimal(const std::string& text) {
    std::int32_t value = 0;
    // from_chars stops at the first character that does not fit, so "1.5" yields 1 with end at the
    // dot; comparing end with the end of the text is what refuses it. A number beyond int32 is
    // reported through ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "entry 3 (productId 4): field \"price\": " for the place where reading `text` throws, or "" when
// it throws outside the entries.
std::string WhereReadingStops(const std::string& text) {
    // These variables outlive the parse on purpose: when it throws, they still hold the last
    // position the callback saw.
    std::string topKey, field;
    long entry = -1;
    std::optional<std::int64_t> productId;
    auto follow = [&](int depth, json::parse_event_t event, json& parsed) {
        using E = json::parse_event_t;
        // Depth counts the open containers: keys of the top object arrive at 1, elements of the
        // list at 2, and keys and plain values inside an entry at 3.
        if (event == E::key && depth == 1) topKey = parsed.get<std::string>();
        const bool inList = topKey == "shopData";
        if (inList && depth == 2 && (event == E::object_start || event == E::array_start || event == E::value)) {
            // The count starts at -1, so the first element becomes entry 0. Field and id are
            // cleared with it, or a failure early in this entry would be reported with those of
            // the previous one.
            ++entry;
            field.clear();
            productId.reset();
        }
        if (inList && depth == 3 && event == E::key) field = parsed.get<std::string>();
        // A productId nested deeper inside an entry has a depth above 3 and is not mistaken for
        // the entry's own.
        if (inList && depth == 3 && event == E::value && field == "productId" && parsed.is_number_integer())
            productId = parsed.get<std::int64_t>();
        return true;
    };
    try {
        // The parsed value is of no use here; the call is made for the callback's side effects,
        // and the exception is the expected way out.
        [[maybe_unused]] const json ignored = json::parse(text, follow);
    } catch (const json::exception&) {
    }
    if (entry < 0) return "";
    std::string where = "entry " + std::to_string(entry);
    if (productId) where += " (productId " + std::to_string(*productId) + ")";
    if (!field.empty()) where += ": field \"" + field + "\"";
    return where + ": ";
}

// Typed access to one catalogue entry, where each getter either returns a value of the right type
// or throws through Fail with the entry's position. It holds references to the source name and the
// JSON entry, so both must outlive it.
class EntryReader {
public:
    EntryReader(const std::string& source, std::size_t index, const json& entry)
        : _source(source), _index(index), _entry(entry) {
        if (!entry.is_object()) Fail("is not a JSON object");
        // The id first, so every later message can name it.
        if (entry.contains("productId") && entry["productId"].is_number_integer()) _id = Int("productId");
    }

    // Builds messages such as "shop.json: entry 3 (productId 4): price -5 is negative". The id is
    // left out while it is unknown, which includes a failure on productId itself during
    // construction.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string where = _source + ": entry " + std::to_string(_index);
        if (_id) where += " (productId " + std::to_string(*_id) + ")";
        throw CatalogueError(where + ": " + what);
    }

    const json& Field(const char* name) const {
        // The presence check must come first: operator[] on a const json object requires the key
        // to exist.
        if (!_entry.contains(name)) Fail(std::string("field \"") + name + "\" is missing");
        return _entry[name];
    }
    bool Bool(const char* name) const {
        const json& v = Field(name);
        if (!v.is_boolean()) Fail(std::string("field \"") + name + "\" is not true or false");
        return v.get<bool>();
    }
    std::int32_t Int(const char* name) const {
        const json& v = Field(name);
        if (!v.is_number_integer()) Fail(std::string("field \"") + name + "\" is not an integer");
        // Unsigned values are compared as unsigned, because 18446744073709551615 read as int64
        // would turn into -1 and pass the signed test.
        const bool inRange = v.is_number_unsigned()
                                 ? v.get<std::uint64_t>() <= INT32_MAX
                                 : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
        if (!inRange) Fail(std::string("field \"") + name + "\" is out of the int32 range");
        return static_cast<std::int32_t>(v.get<std::int64_t>());
    }
    std::string String(const char* name) const {
        const json& v = Field(name);
        if (!v.is_string()) Fail(std::string("field \"") + name + "\" is not a string");
        return v.get<std::string>();
    }

private:
    const std::string& _source;
    std::size_t _index;
    const json& _entry;
    std::optional<std::int32_t> _id;
};

// Checks one entry field by field and stops at the first bad one, so the order of the reads
// decides which fault is reported. Rules that span several entries are left to Parse.
ShopParam ReadEntry(const EntryReader& r, std::int32_t backgroundCount) {
    ShopParam p;
    p.productId = r.Int("productId");
    p.enable = r.Bool("enable");
    p.sortOrder = r.Int("sortOrder");
    const std::int32_t category = r.Int("categoryId");
    // The range is tested before the cast, with Diamond taken as the highest category: a category
    // added after it is refused until this bound is moved.
    if (category < 0 || category > static_cast<std::int32_t>(Category::Diamond))
        r.Fail("unknown categoryId " + std::to_string(category));
    p.categoryId = static_cast<Category>(category);
    p.name = r.String("name");
    p.price = r.Int("price");
    if (p.price < 0) r.Fail("price " + std::to_string(p.price) + " is negative");
    if (p.price > ShopCatalogueLoader::MaxAmount)
        r.Fail("price " + std::to_string(p.price) + " is above " + std::to_string(ShopCatalogueLoader::MaxAmount));
    p.detail = r.String("detail");
    p.prefabFileName = r.String("prefabFileName");
    const std::int32_t currency = r.Int("currencyType");
    if (currency < 0 || currency > static_cast<std::int32_t>(CurrencyType::Heart))
        r.Fail("unknown currencyType " + std::to_string(currency));
    p.currencyType = static_cast<CurrencyType>(currency);

    // What counts as a valid payload depends on the category. For species and tracks only an empty
    // name is refused; whether the named asset exists is not tested here.
    switch (p.categoryId) {
        case Category::Jellyfish:
        case Category::BGM:
            if (p.prefabFileName.empty()) r.Fail("prefabFileName is empty");
            break;
        case Category::Background: {
            auto n = ParseDecimal(p.prefabFileName);
            // With a backgroundCount of 3, "1" to "3" pass, while "0", "4" and "1.5" are refused.
            if (!n || *n < 1 || *n > backgroundCount)
                r.Fail("Background prefabFileName \"" + p.prefabFileName + "\" is not a number from 1 to " +
                       std::to_string(backgroundCount));
            break;
        }
        case Category::Diamond: {
            auto grant = ParseDecimal(p.prefabFileName);
            if (!grant) r.Fail("Diamond prefabFileName \"" + p.prefabFileName + "\" is not a decimal integer");
            // Fail does not return, so grant holds a value by this line. A grant of 0 and one of
            // exactly MaxAmount are both accepted.
            if (*grant < 0 || *grant > ShopCatalogueLoader::MaxAmount)
                r.Fail("Diamond prefabFileName \"" + p.prefabFileName + "\" is not a grant from 0 to " +
                       std::to_string(ShopCatalogueLoader::MaxAmount));
            break;
        }
    }
    return p;
}

// The first entry with the id, as ShopModel.GetProduct finds it.
const ShopParam* FirstWithId(const std::vector<ShopParam>& entries, std::int32_t id) {
    for (const ShopParam& p : entries)
        if (p.productId == id) return &p;
    return nullptr;
}

// Throws unless the id exists with the given category and, when a payload is passed, with exactly
// that text as its prefabFileName.
void RequireEntry(const std::vector<ShopParam>& entries, const std::string& source, std::int32_t id, Category category,
                  const std::optional<std::string>& payload = std::nullopt) {
    const ShopParam* p = FirstWithId(entries, id);
    const std::string what = "productId " + std::to_string(id);
    if (!p) throw CatalogueError(source + ": no entry with " + what);
    if (p->categoryId != category)
        throw CatalogueError(source + ": the first entry with " + what + " has the wrong categoryId " +
                             std::to_string(static_cast<int>(p->categoryId)));
    if (payload && p->prefabFileName != *payload)
        throw CatalogueError(source + ": the entry with " + what + " must have prefabFileName \"" + *payload +
                             "\", not \"" + p->prefabFileName + "\"");
}

}  // namespace

std::vector<ShopParam> ShopCatalogueLoader::LoadDefault(std::int32_t backgroundCount) {
    return Load(engine::Resources::AssetPath(CataloguePath), backgroundCount);
}

std::vector<ShopParam> ShopCatalogueLoader::Load(const std::string& path, std::int32_t backgroundCount) {
    std::string text;
    try {
        // A read failure is rethrown as CatalogueError, so callers handle unreadable and invalid
        // catalogues in one place.
        text = engine::ReadDataFile(path, MaxBytes);
    } catch (const engine::DataFileError& e) {
        throw CatalogueError(std::string("the shop catalogue ") + e.what());
    }
    return Parse(text, path, backgroundCount);
}

std::vector<ShopParam> ShopCatalogueLoader::Parse(const std::string& text, const std::string& source,
                                                  std::int32_t backgroundCount) {
    engine::StrictJson::Refusal refusal;
    // The result can be bad in two ways, handled in turn below: a discarded document, or a
    // complete document that comes with a refusal message.
    const json document = engine::StrictJson::Parse(text, refusal);
    if (document.is_discarded()) {
        // A number past the double range (1e400) stops the reader before any entry exists to
        // name: read again, following where the reader is, to say which entry it was.
        const std::string where = refusal.path.empty() ? "" : WhereReadingStops(text);
        throw CatalogueError(source + ": " + where + refusal.message);
    }
    if (!refusal.message.empty()) {
        // A second copy of a key would quietly win ("price": 0 twice makes an item free).
        const std::vector<std::string>& at = refusal.path;
        std::string where = engine::StrictJson::PathText(at);
        // The document holds the last copy of every key, so the list may not be the one the
        // refusal was found in ({"shopData": [..], "shopData": []}): its entry is looked up with care.
        const json* list = document.is_object() && document.contains("shopData") ? &document["shopData"] : nullptr;
        // The path's second part is the entry's index and the rest leads into the entry: shopData,
        // 3, a, b becomes "entry 3 (productId 4): in a/b" when that entry has the id 4.
        if (at.size() >= 2 && at[0] == "shopData") {
            where = "entry " + at[1];
            const std::size_t index = std::stoul(at[1]);
            const json* entry = list && list->is_array() && index < list->size() ? &(*list)[index] : nullptr;
            if (entry && entry->is_object() && entry->contains("productId") &&
                (*entry)["productId"].is_number_integer())
                where += " (productId " + std::to_string((*entry)["productId"].get<std::int64_t>()) + ")";
            for (std::size_t i = 2; i < at.size(); ++i) where += (i == 2 ? ": in " : "/") + at[i];
        }
        throw CatalogueError(source + ": " + where + ": " + refusal.message);
    }
    // The type is tested before the key, since the text may be valid JSON with an array or a bare
    // number at the top.
    if (!document.is_object() || !document.contains("shopData") || !document["shopData"].is_array())
        throw CatalogueError(source + ": expected an object with the array \"shopData\"");

    std::vector<ShopParam> entries;
    std::map<std::int32_t, std::size_t> firstWithId;
    const json& list = document["shopData"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            const EntryReader reader(source, i, list[i]);
            entries.push_back(ReadEntry(reader, backgroundCount));
            // Ownership is saved by id: two entries with one id would share it.
            auto [seen, fresh] = firstWithId.emplace(entries.back().productId, i);
            if (!fresh) reader.Fail("the productId is already used by entry " + std::to_string(seen->second));
        } catch (const json::exception& e) {
            // The checks above should leave nlohmann nothing to object to; if it still does (a
            // value it cannot convert), the entry is as broken as any other.
            throw CatalogueError(source + ": entry " + std::to_string(i) + ": " + e.what());
        }
    }

    // The header and the tank look up every species by id; the fresh save owns 5 and 6.
    for (std::int32_t id :
         {ProductId::ProductId_Jellyfish, ProductId::ProductId_Jellyfish2, ProductId::ProductId_Jellyfish3})
        RequireEntry(entries, source, id, Category::Jellyfish);
    RequireEntry(entries, source, ProductId::ProductId_DefaultBGM, Category::BGM, GameConstants::InitialBGMName);
    // The payload is compared as text, so "01", which passes the entry check as the number 1, is
    // refused for this product.
    RequireEntry(entries, source, ProductId::ProductId_DefaultBackground, Category::Background, std::string("1"));
    return entries;
}

}  // namespace Aquarium::Data
