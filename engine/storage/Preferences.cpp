/*
 * Maps int, float and text settings onto the record store, tagging each value with its type. The
 * setters widen numbers to the store's int64 or double, and the getters check the range before
 * narrowing them back. An absent key gives the caller's default, while a record of another type or
 * with an unreadable value throws, so damage is not mistaken for a missing setting.
 */
#include "engine/storage/Preferences.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// These tags are written into the database and compared on each read, so changing one makes
// existing records fail with WrongTypeError.
constexpr std::string_view TypeInt = "int";
constexpr std::string_view TypeFloat = "float";
constexpr std::string_view TypeString = "string";

}  // namespace

Preferences::Preferences(std::filesystem::path path)
    : _store(std::move(path), RecordStoreKind{"preferences file", "preferences database"}) {}

bool Preferences::HasKey(std::string_view key) { return _store.HasKey(key); }

// The result is dropped here, so a failed delete shows only in WriteFailure().
void Preferences::DeleteKey(std::string_view key) { _store.DeleteKey(key); }

bool Preferences::SetInt(std::string_view key, std::int32_t value) { return _store.PutInteger(key, TypeInt, value); }

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) {
    const auto value = _store.FindInteger(key, TypeInt);
    if (!value) return defaultValue;
    // The store holds 64-bit integers, so a record may contain 3000000000, which the cast below
    // would turn into a different number. ThrowMalformed leaves by exception, so the cast sees
    // only values that fit.
    if (*value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max()) {
        _store.ThrowMalformed(key, TypeInt, "out of the int32 range");
    }
    return static_cast<std::int32_t>(*value);
}

bool Preferences::SetFloat(std::string_view key, float value) {
    // Stored as a double: every float converts there and back exactly.
    return _store.PutReal(key, TypeFloat, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const auto value = _store.FindReal(key, TypeFloat);
    if (!value) return defaultValue;
    // A finite number beyond float (typed in by hand) would silently become infinity.
    if (std::isfinite(*value) && std::abs(*value) > std::numeric_limits<float>::max()) {
        _store.ThrowMalformed(key, TypeFloat, "out of the float range");
    }
    // A stored infinity passes the check above and comes back as infinity; a double between two
    // floats is rounded.
    return static_cast<float>(*value);
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return _store.PutText(key, TypeString, value);
}

std::string Preferences::GetString(std::string_view key, std::string defaultValue) {
    if (auto value = _store.FindText(key, TypeString)) return std::move(*value);
    return defaultValue;
}

void Preferences::Flush() { _store.Checkpoint(); }

}  // namespace engine
