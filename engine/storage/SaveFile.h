#pragma once

// The game's save file: typed values (int32, text, list of int32) under string keys, in one SQLite
// database. Nothing is cached: every call reads or writes the file, and a write survives the
// process being killed once it returns (see SqliteRecordStore for failed
// writes). A file that is not a save database is refused with CorruptFileError and left as it is.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/SqliteRecordStore.h"

namespace engine {

/// Key-value save file on SQLite; see the top of this file. Main loop only.
class SaveFile {
public:
    /// Opens `path` (normally "<data dir>/save.db"); throws CorruptFileError if it exists and is not
    /// a save database. A missing file is created by the first write.
    explicit SaveFile(std::filesystem::path path);

    /// The database file.
    const std::filesystem::path& Path() const noexcept { return _store.Path(); }

    /// Every key in the file, in key order.
    std::vector<std::string> Keys() { return _store.Keys(); }
    /// Whether a record of any type exists under `key`.
    bool HasKey(std::string_view key);

    // Each Set returns false when the write did not land: it failed (see WriteFailure()) or an
    // earlier one did.
    /// Writes an int under `key`, replacing any earlier record of any type.
    bool SetInt(std::string_view key, std::int32_t value);
    /// Writes a text under `key`, replacing any earlier record of any type.
    bool SetString(std::string_view key, std::string_view value);
    /// Writes a list of ints under `key`, replacing any earlier record of any type.
    bool SetIntList(std::string_view key, const std::vector<std::int32_t>& value);

    /// The int under `key`; throws MissingKeyError when absent, WrongTypeError for another type.
    std::int32_t GetInt(std::string_view key);
    /// The int under `key`, or `defaultValue` when absent; throws WrongTypeError for another type.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    /// The int under `key`, nullopt when absent; throws WrongTypeError for another type.
    std::optional<std::int32_t> TryGetInt(std::string_view key) { return FindInt(key); }
    /// The text under `key`; throws MissingKeyError when absent, WrongTypeError for another type.
    std::string GetString(std::string_view key);
    /// The text under `key`, or `defaultValue` when absent; throws WrongTypeError for another type.
    std::string GetString(std::string_view key, std::string defaultValue);
    /// The list under `key`; throws MissingKeyError when absent, WrongTypeError for another type.
    std::vector<std::int32_t> GetIntList(std::string_view key);
    /// The list under `key`, or `defaultValue` when absent; throws WrongTypeError for another type.
    std::vector<std::int32_t> GetIntList(std::string_view key, std::vector<std::int32_t> defaultValue);

    /// Removes the record under `key`; false when there was none (or the write failed).
    bool DeleteKey(std::string_view key) { return _store.DeleteKey(key); }

    /// Closes the database and removes the file with its -wal and -shm files; the object stays
    /// usable: reads find nothing and the next write creates a fresh file.
    void DeleteFile();

    /// Several writes as one commit: `auto t = file.BeginTransaction("the initial records"); ...;
    /// t.Commit();` A scope left without Commit() rolls them back.
    using Transaction = SqliteRecordStore::Transaction;
    Transaction BeginTransaction(std::string what) { return Transaction(_store, std::move(what)); }
    /// The same, for an owner that keeps the transaction open beyond one scope.
    std::unique_ptr<Transaction> BeginHeldTransaction(std::string what) {
        return std::make_unique<Transaction>(_store, std::move(what));
    }
    /// Syncs committed writes into the database file; call when the game pauses or quits.
    void Checkpoint() { _store.Checkpoint(); }
    /// The first write that failed (logged when it happened), after which writes are dropped; the
    /// program stops on it. Empty while every write has succeeded.
    const std::optional<StorageError>& WriteFailure() const noexcept { return _store.WriteFailure(); }

private:
    std::optional<std::int32_t> FindInt(std::string_view key);
    std::optional<std::vector<std::int32_t>> FindIntList(std::string_view key);

    SqliteRecordStore _store;
};

}  // namespace engine
