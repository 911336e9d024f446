/*
 * Stores typed values by passing each one to the record store under a type name, with int lists
 * written as JSON text. Reads return an empty optional for an absent key, which the getters turn
 * into an exception or the caller's default. Ints and list elements are checked against the int32
 * range on the way back, since the file can hold wider numbers.
 */
#include "engine/storage/SaveFile.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

namespace {

// These names are stored with the records, so changing one would make existing files' records
// count as another type.
constexpr std::string_view SaveTypeInt = "int";
constexpr std::string_view SaveTypeString = "string";
constexpr std::string_view TypeIntList = "int_list";

bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path)
    : _store(std::move(path), RecordStoreKind{"save file", "save database"}) {}

bool SaveFile::HasKey(std::string_view key) { return _store.HasKey(key); }

bool SaveFile::SetInt(std::string_view key, std::int32_t value) { return _store.PutInteger(key, SaveTypeInt, value); }

bool SaveFile::SetString(std::string_view key, std::string_view value) {
    return _store.PutText(key, SaveTypeString, value);
}

// A list of 3 and -1 is stored as [3,-1]. An empty list is stored as [], so it reads back as empty
// rather than absent.
bool SaveFile::SetIntList(std::string_view key, const std::vector<std::int32_t>& value) {
    // JSON array text keeps the record readable with the sqlite3 tool.
    return _store.PutText(key, TypeIntList, nlohmann::json(value).dump());
}

std::int32_t SaveFile::GetInt(std::string_view key) {
    if (auto value = FindInt(key)) return *value;
    // This always throws, so no return follows it.
    _store.ThrowMissing(key);
}

std::int32_t SaveFile::GetInt(std::string_view key, std::int32_t defaultValue) {
    // The default covers only an absent key; a stored value out of range still throws from
    // FindInt.
    return FindInt(key).value_or(defaultValue);
}

std::string SaveFile::GetString(std::string_view key) {
    if (auto value = _store.FindText(key, SaveTypeString)) return std::move(*value);
    _store.ThrowMissing(key);
}

std::string SaveFile::GetString(std::string_view key, std::string defaultValue) {
    if (auto value = _store.FindText(key, SaveTypeString)) return std::move(*value);
    return defaultValue;
}

std::vector<std::int32_t> SaveFile::GetIntList(std::string_view key) {
    if (auto value = FindIntList(key)) return std::move(*value);
    _store.ThrowMissing(key);
}

std::vector<std::int32_t> SaveFile::GetIntList(std::string_view key, std::vector<std::int32_t> defaultValue) {
    if (auto value = FindIntList(key)) return std::move(*value);
    return defaultValue;
}

void SaveFile::DeleteFile() { _store.DeleteFile(); }

std::optional<std::int32_t> SaveFile::FindInt(std::string_view key) {
    const auto value = _store.FindInteger(key, SaveTypeInt);
    if (!value) return std::nullopt;
    // Without this check the cast would change the number silently: 2147483648 would become
    // -2147483648.
    if (!FitsInt32(*value)) _store.ThrowMalformed(key, SaveTypeInt, "out of the int32 range");
    return static_cast<std::int32_t>(*value);
}

std::optional<std::vector<std::int32_t>> SaveFile::FindIntList(std::string_view key) {
    const auto text = _store.FindText(key, TypeIntList);
    if (!text) return std::nullopt;
    // With exceptions off, broken text gives a discarded value, which is not an array either, so
    // the next check refuses both cases.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_array()) _store.ThrowMalformed(key, TypeIntList, "not a JSON array");
    std::vector<std::int32_t> list;
    list.reserve(json.size());
    for (const auto& element : json) {
        // Also refuses 1.0, which parses as a float, and integers too large for 64 bits, which do
        // too.
        if (!element.is_number_integer()) _store.ThrowMalformed(key, TypeIntList, "an element is not an integer");
        // Numbers past int64 parse as unsigned; they are out of range all the same.
        const bool fits =
            element.is_number_unsigned()
                ? element.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                : FitsInt32(element.get<std::int64_t>());
        // Non-negative numbers parse as unsigned, so 3000000000 fails against the int32 maximum,
        // while -3000000000 fails in FitsInt32.
        if (!fits) _store.ThrowMalformed(key, TypeIntList, "an element is out of the int32 range");
        // Whatever passed the check fits int32, so neither this conversion nor the cast can lose
        // anything.
        const auto number = element.get<std::int64_t>();
        list.push_back(static_cast<std::int32_t>(number));
    }
    return list;
}

}  // namespace engine
