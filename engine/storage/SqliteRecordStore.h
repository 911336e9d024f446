#pragma once

// The SQLite plumbing shared by SaveFile and Preferences: one database file with one table,
//   records(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)
// where `type` names how `value` is to be read. The owners decide which types exist and how a value
// is encoded; this class opens, validates, reads, writes and deletes.
//
// Safety rules, in the order they are applied:
// - The folder (and the file, when it exists) must be writable, or the store is refused at once
//   with a StorageError saying so, before SQLite creates any -wal or -shm beside it.
// - A file that exists is validated through a read-only connection before anything may write to
//   it: the SQLite header, a size of whole pages, the full `PRAGMA integrity_check`, and a schema
//   that is either empty or exactly our table. A file that fails is reported as CorruptFileError
//   and its bytes stay as they were; no table is ever created over someone else's database.
// - A zero-length file, and a valid database without any table, count as a new store: SQLite
//   itself reads a zero-length file as an empty database, and both are what a process killed while
//   creating the file leaves behind (with its first commits possibly still in the -wal file).
// - Writes run in WAL mode with synchronous=NORMAL, one statement per transaction unless a
//   Transaction groups them. A commit is in the OS's hands when the write returns, so it survives
//   the process being killed at any later moment. Commits do not wait for the disk; what does is
//   a checkpoint (Checkpoint() on pause and quit, closing, SQLite's own once the WAL reaches 1000
//   pages) and the first commit into a WAL that a checkpoint emptied (its header is synced).
//   The browser build writes with a rollback journal instead and copies the file out after each
//   commit (StoreHooks.h); the file format is the same.
// - A write that fails (full disk, folder gone read-only) does not throw: the failure is logged with
//   file, key and reason and kept in WriteFailure(), the store takes no further writes (so nothing
//   half-done lands after it), and the program stops on it after the frame. What was committed
//   before stays committed.
//
// Not thread-safe: the game uses its stores from the main loop only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/StorageError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// How a store names itself in messages: "save file" / "save database", "preferences file" / ...
struct RecordStoreKind {
    std::string FileLabel;
    std::string DatabaseLabel;
};

/// A records table in one SQLite file; the file is opened on first use and created on first write.
class SqliteRecordStore {
public:
    /// Opens and validates `path` if it exists (throws CorruptFileError if it is not ours); a
    /// missing file is created by the first write.
    SqliteRecordStore(std::filesystem::path path, RecordStoreKind kind);
    ~SqliteRecordStore();
    SqliteRecordStore(const SqliteRecordStore&) = delete;
    SqliteRecordStore& operator=(const SqliteRecordStore&) = delete;

    /// The database file.
    const std::filesystem::path& Path() const noexcept { return _path; }

    /// Every key in the store, in key order.
    std::vector<std::string> Keys();
    /// Whether a record exists under `key`, whatever its type.
    bool HasKey(std::string_view key);
    /// The integer under `key`, nullopt when absent; throws WrongTypeError if its type is not `type`.
    std::optional<std::int64_t> FindInteger(std::string_view key, std::string_view type);
    /// The number under `key`, nullopt when absent; throws WrongTypeError if its type is not `type`.
    std::optional<double> FindReal(std::string_view key, std::string_view type);
    /// The text under `key`, nullopt when absent; throws WrongTypeError if its type is not `type`.
    std::optional<std::string> FindText(std::string_view key, std::string_view type);

    // Each Put commits at once unless a Transaction is open, and returns false when the write did
    // not land (see WriteFailure()).
    /// Stores an integer under `key` with type `type`, replacing any earlier record.
    bool PutInteger(std::string_view key, std::string_view type, std::int64_t value);
    /// Stores a number under `key`; NaN is refused with a StorageError.
    bool PutReal(std::string_view key, std::string_view type, double value);
    /// Stores a text under `key`.
    bool PutText(std::string_view key, std::string_view type, std::string_view value);
    /// Removes the record under `key`; false when there was none (or the write failed).
    bool DeleteKey(std::string_view key);

    /// Groups writes into one commit; a scope left without Commit() rolls them back. Not nested.
    class Transaction {
    public:
        /// `what` names the writes in a failure message ("the initial records").
        Transaction(SqliteRecordStore& store, std::string what);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        /// Commits the writes made since construction (none lands if any of them failed). True
        /// when they did land; false after a failed write or commit (see WriteFailure()).
        bool Commit();

    private:
        SqliteRecordStore& _store;
        std::string _what;
        bool _open = false;
    };

    /// Copies committed writes from the WAL into the database file and syncs it: the moment to pay
    /// for a disk flush is when the game is paused or quits. Failures are only logged.
    void Checkpoint();

    /// The first write that failed, if any; once set, writes are dropped.
    const std::optional<StorageError>& WriteFailure() const noexcept { return _writeFailure; }

    /// Closes the database and removes the file with its -wal and -shm companions; the store stays
    /// usable and the next write creates a fresh file.
    void DeleteFile();

    /// Throws the MissingKeyError for `key`.
    [[noreturn]] void ThrowMissing(std::string_view key) const;
    /// Throws a CorruptFileError saying the `type` value under `key` cannot be decoded (`why`).
    [[noreturn]] void ThrowMalformed(std::string_view key, std::string_view type, std::string_view why) const;

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    bool EnsureOpen(bool create);
    void Validate() const;
    void ValidateHeader(bool recovering) const;
    void CheckWritable() const;
    // Runs a write; a StorageError it throws becomes the latched WriteFailure. True when it landed.
    template <class F>
    bool Guarded(F&& write);
    void RecordFailure(const StorageError& error);
    void ValidateContents(sqlite3* db) const;
    void OpenReadWrite();
    void Close() noexcept;
    void RemoveCompanions(bool includeMain) const;
    // Positions the select statement on `key`'s row and checks its type; false when absent.
    bool Select(std::string_view key, std::string_view type);
    // Binds key and type to the upsert `statement` (value already bound) and runs it.
    void Write(sqlite3_stmt* statement, std::string_view key, std::string_view type);
    void Exec(const char* sql, const std::string& action);
    Statement Prepare(sqlite3* db, const char* sql) const;

    [[noreturn]] void ThrowCorrupt(std::string_view reason) const;
    [[noreturn]] void ThrowSqlite(sqlite3* db, int code, std::string_view key, std::string_view action) const;
    std::string Prefix() const;

    std::filesystem::path _path;
    RecordStoreKind _kind;
    Database _db;
    Statement _select;
    Statement _upsert;
    Statement _delete;
    std::optional<StorageError> _writeFailure;
};

}  // namespace engine
