#pragma once

// The per-user preferences store: small int, float and text settings under string keys, in their
// own SQLite file next to the save file, so that deleting the save data leaves them alone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/storage/SqliteRecordStore.h"

namespace engine {

/// Preferences on SQLite: every write survives a kill of the process when it returns. Main loop only.
class Preferences {
public:
    /// Opens `path` (normally "<data dir>/prefs.db"); throws CorruptFileError if it exists and is
    /// not a preferences database. A missing file is created by the first write.
    explicit Preferences(std::filesystem::path path);

    /// The database file.
    const std::filesystem::path& Path() const noexcept { return _store.Path(); }

    /// Whether a value of any type is stored under `key`.
    bool HasKey(std::string_view key);
    /// Removes the value under `key`, if any.
    void DeleteKey(std::string_view key);

    /// Stores an int under `key`, replacing any earlier value of any type.
    bool SetInt(std::string_view key, std::int32_t value);
    /// The int under `key`, or `defaultValue` when absent; throws WrongTypeError for another type.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    /// Stores a float under `key`, replacing any earlier value; NaN is refused with a StorageError.
    bool SetFloat(std::string_view key, float value);
    /// The float under `key`, or `defaultValue` when absent; throws WrongTypeError for another type.
    float GetFloat(std::string_view key, float defaultValue);
    /// Stores a text under `key`, replacing any earlier value of any type.
    bool SetString(std::string_view key, std::string_view value);
    /// The text under `key`, or `defaultValue` when absent; throws WrongTypeError for another type.
    std::string GetString(std::string_view key, std::string defaultValue);

    /// Makes every earlier write durable on disk too (each already survives the process being
    /// killed when it returns): the same as Checkpoint().
    void Flush();

    /// Several writes as one commit: `auto t = file.BeginTransaction("the initial records"); ...;
    /// t.Commit();` A scope left without Commit() rolls them back.
    using Transaction = SqliteRecordStore::Transaction;
    Transaction BeginTransaction(std::string what) { return Transaction(_store, std::move(what)); }
    /// Syncs committed writes into the database file; call when the game pauses or quits.
    void Checkpoint() { _store.Checkpoint(); }
    /// The first write that failed (logged when it happened), after which writes are dropped; the
    /// program stops on it. Empty while every write has succeeded.
    const std::optional<StorageError>& WriteFailure() const noexcept { return _store.WriteFailure(); }

private:
    SqliteRecordStore _store;
};

}  // namespace engine
