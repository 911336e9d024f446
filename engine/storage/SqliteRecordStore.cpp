#include "engine/storage/SqliteRecordStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/StorageError.h"
#include "engine/storage/StoreHooks.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The first 16 bytes of every SQLite 3 database, NUL included.
constexpr char SqliteMagic[16] = "SQLite format 3";
constexpr std::size_t SqliteHeaderSize = 100;

std::uint32_t BigEndian(const char* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}
constexpr int BusyTimeoutMs = 5000;

constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";
constexpr const char* SelectSql = "SELECT type, value FROM records WHERE key = ?1";
constexpr const char* UpsertSql =
    "INSERT INTO records(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* DeleteSql = "DELETE FROM records WHERE key = ?1";

// Resets a statement when the scope ends, so that no read keeps its transaction open and no
// binding outlives the text it points to.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementReset() {
        if (_statement != nullptr) {
            sqlite3_reset(_statement);
            sqlite3_clear_bindings(_statement);
        }
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;
    void Release() { _statement = nullptr; }

private:
    sqlite3_stmt* _statement;
};

// An empty string_view may carry a null pointer, which SQLite would bind as NULL, not as "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string DescribeType(std::string_view type) {
    if (type == "int") return "an int";
    if (type == "float") return "a float";
    if (type == "string") return "a string";
    if (type == "int_list") return "an int list";
    return "a value of type " + Quoted(type);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

// Escapes what a URI filename would otherwise read as query, fragment or escape.
std::string UriPath(const std::string& path) {
    std::string uri;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

bool SameName(const std::string& actual, std::string_view expected) {
    return sqlite3_stricmp(actual.c_str(), std::string(expected).c_str()) == 0;
}

}  // namespace

void SqliteRecordStore::DatabaseCloser::operator()(sqlite3* db) const noexcept {
    // The last connection checkpoints the WAL into the file and removes it.
    sqlite3_close_v2(db);
}

void SqliteRecordStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SqliteRecordStore::SqliteRecordStore(std::filesystem::path path, RecordStoreKind kind)
    : _path(std::move(path)), _kind(std::move(kind)) {
    // Both at once, so that an unusable file stops the game at start, not at some later read or write.
    CheckWritable();
    EnsureOpen(false);
}

SqliteRecordStore::~SqliteRecordStore() { Close(); }

std::vector<std::string> SqliteRecordStore::Keys() {
    std::vector<std::string> keys;
    if (!EnsureOpen(false)) return keys;
    Statement all = Prepare(_db.get(), "SELECT key FROM records ORDER BY key");
    int rc = 0;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) keys.push_back(ColumnText(all.get(), 0));
    if (rc != SQLITE_DONE) ThrowSqlite(_db.get(), rc, {}, "reading");
    return keys;
}

bool SqliteRecordStore::HasKey(std::string_view key) {
    if (!Select(key, {})) return false;
    StatementReset reset(_select.get());
    return true;
}

std::optional<std::int64_t> SqliteRecordStore::FindInteger(std::string_view key, std::string_view type) {
    if (!Select(key, type)) return std::nullopt;
    StatementReset reset(_select.get());
    if (sqlite3_column_type(_select.get(), 1) != SQLITE_INTEGER) ThrowMalformed(key, type, "not stored as an integer");
    return sqlite3_column_int64(_select.get(), 1);
}

std::optional<double> SqliteRecordStore::FindReal(std::string_view key, std::string_view type) {
    if (!Select(key, type)) return std::nullopt;
    StatementReset reset(_select.get());
    const int storage = sqlite3_column_type(_select.get(), 1);
    // A whole number typed in by hand with the sqlite3 tool is stored as an integer: still a number.
    if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) ThrowMalformed(key, type, "not stored as a number");
    return sqlite3_column_double(_select.get(), 1);
}

std::optional<std::string> SqliteRecordStore::FindText(std::string_view key, std::string_view type) {
    if (!Select(key, type)) return std::nullopt;
    StatementReset reset(_select.get());
    if (sqlite3_column_type(_select.get(), 1) != SQLITE_TEXT) ThrowMalformed(key, type, "not stored as text");
    return ColumnText(_select.get(), 1);
}

template <class F>
bool SqliteRecordStore::Guarded(F&& write) {
    if (_writeFailure) return false;
    try {
        write();
        // Once no transaction is open, every write so far is committed (or the file is gone).
        if (!_db || sqlite3_get_autocommit(_db.get()) != 0) store_hooks::Committed(_path);
        return true;
    } catch (const StorageError& error) {
        RecordFailure(error);
        return false;
    }
}

void SqliteRecordStore::RecordFailure(const StorageError& error) {
    if (_writeFailure) return;
    _writeFailure = error;
    Log::Error(error.what());
}

bool SqliteRecordStore::PutInteger(std::string_view key, std::string_view type, std::int64_t value) {
    return Guarded([&] {
        EnsureOpen(true);
        StatementReset reset(_upsert.get());
        sqlite3_bind_int64(_upsert.get(), 3, value);
        Write(_upsert.get(), key, type);
    });
}

bool SqliteRecordStore::PutReal(std::string_view key, std::string_view type, double value) {
    // SQLite would store NaN as NULL, which no later read could turn back into a number.
    if (std::isnan(value))
        throw StorageError(_path, std::string(key), Prefix() + ": cannot store NaN under key " + Quoted(key));
    return Guarded([&] {
        EnsureOpen(true);
        StatementReset reset(_upsert.get());
        sqlite3_bind_double(_upsert.get(), 3, value);
        Write(_upsert.get(), key, type);
    });
}

bool SqliteRecordStore::PutText(std::string_view key, std::string_view type, std::string_view value) {
    return Guarded([&] {
        EnsureOpen(true);
        StatementReset reset(_upsert.get());
        BindText(_upsert.get(), 3, value);
        Write(_upsert.get(), key, type);
    });
}

bool SqliteRecordStore::DeleteKey(std::string_view key) {
    bool deleted = false;
    Guarded([&] {
        if (!EnsureOpen(false)) return;
        StatementReset reset(_delete.get());
        BindText(_delete.get(), 1, key);
        const int rc = sqlite3_step(_delete.get());
        if (rc != SQLITE_DONE) ThrowSqlite(_db.get(), rc, key, "deleting");
        deleted = sqlite3_changes(_db.get()) > 0;
    });
    return deleted;
}

void SqliteRecordStore::DeleteFile() {
    Guarded([&] {
        Close();
        RemoveCompanions(true);
    });
}

SqliteRecordStore::Transaction::Transaction(SqliteRecordStore& store, std::string what)
    : _store(store), _what(std::move(what)) {
    _store.Guarded([&] {
        _store.EnsureOpen(true);
        _store.Exec("BEGIN IMMEDIATE", "starting a transaction for " + _what);
        _open = true;
    });
}

SqliteRecordStore::Transaction::~Transaction() {
    if (_open) sqlite3_exec(_store._db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteRecordStore::Transaction::Commit() {
    if (!_open) return false;
    if (_store._writeFailure) return false;  // the destructor rolls back what did get in
    return _store.Guarded([&] {
        _store.Exec("COMMIT", "writing " + _what);
        _open = false;
    });
}

void SqliteRecordStore::Checkpoint() {
    if (!_db) return;
    const int rc = sqlite3_wal_checkpoint_v2(_db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Warning(Prefix() + ": checkpoint failed (" + sqlite3_errmsg(_db.get()) +
                     "); the WAL still holds every write");
}

void SqliteRecordStore::CheckWritable() const {
    // Checked before SQLite opens anything: a WAL database needs its -wal and -shm beside it, and a
    // failed open must not leave empty ones behind next to a file it could not use.
    const fs::path folder = _path.has_parent_path() ? _path.parent_path() : fs::path(".");
    std::error_code error;
    if (!fs::is_directory(folder, error)) return;  // created by the first write
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        const std::string reason = std::generic_category().message(errno);
        throw StorageError(_path, {},
                           Prefix() + " cannot be written: the data folder " + Quoted(folder.string()) +
                               " is not writable (" + reason + ")");
    }
    if (fs::exists(_path, error) && ::access(_path.c_str(), R_OK | W_OK) != 0) {
        const std::string reason = std::generic_category().message(errno);
        throw StorageError(_path, {}, Prefix() + " is not writable (" + reason + ")");
    }
}

void SqliteRecordStore::ThrowMissing(std::string_view key) const {
    throw MissingKeyError(_path, std::string(key), Prefix() + ": no record under key " + Quoted(key));
}

void SqliteRecordStore::ThrowMalformed(std::string_view key, std::string_view type, std::string_view why) const {
    throw CorruptFileError(_path, std::string(key),
                           Prefix() + ": key " + Quoted(key) + " holds " + DescribeType(type) +
                               " that cannot be read (" + std::string(why) + ")");
}

bool SqliteRecordStore::EnsureOpen(bool create) {
    if (_db) return true;
    std::error_code error;
    const bool exists = fs::exists(_path, error);
    if (error) throw StorageError(_path, {}, Prefix() + " could not be read (" + error.message() + ")");
    if (exists) {
        Validate();
    } else if (!create) {
        return false;
    } else {
        if (_path.has_parent_path()) fs::create_directories(_path.parent_path(), error);
        // A -wal left without its database would be replayed into the new file, resurrecting
        // records of a file that is gone.
        RemoveCompanions(false);
    }
    OpenReadWrite();
    return true;
}

void SqliteRecordStore::Validate() const {
    // Without a -wal the file alone holds every commit, so it can be read as immutable: then SQLite
    // creates no -wal or -shm next to a file that may turn out not to be ours. With a -wal, the
    // commits in it have to be read too, and after a crash SQLite must first rebuild the WAL index,
    // which a read-only connection cannot do ("attempt to write a readonly database"); the header
    // already showed an SQLite file, so that recovery (SQLite's own, content-preserving) may run.
    // A -journal is the same case in rollback mode: a first start killed before its switch to WAL
    // leaves a hot journal, and only SQLite's rollback makes the file whole again (an immutable
    // open would ignore it, and the file may be shorter than its header until then).
    std::error_code error;
    const bool hasWal = fs::exists(_path.string() + "-wal", error);
    const bool hasJournal = fs::exists(_path.string() + "-journal", error);
    const bool recover = hasWal || hasJournal;
    ValidateHeader(recover);
    const std::string name = recover ? _path.string() : "file:" + UriPath(_path.string()) + "?immutable=1";
    sqlite3* raw = nullptr;
    const int flags = recover ? SQLITE_OPEN_READWRITE : (SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) ThrowSqlite(raw, rc, {}, "opening");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    ValidateContents(raw);
}

void SqliteRecordStore::ValidateHeader(bool recovering) const {
    std::error_code error;
    const auto size = fs::file_size(_path, error);
    if (error) throw StorageError(_path, {}, Prefix() + " could not be read (" + error.message() + ")");
    if (size == 0) return;

    std::ifstream in(_path, std::ios::binary);
    if (!in) throw StorageError(_path, {}, Prefix() + " could not be read");
    std::array<char, SqliteHeaderSize> header{};
    in.read(header.data(), header.size());
    // Checked before SQLite sees the file, so that nothing of SQLite's ever runs on foreign bytes.
    if (static_cast<std::size_t>(in.gcount()) < header.size() ||
        std::memcmp(header.data(), SqliteMagic, sizeof SqliteMagic) != 0) {
        ThrowCorrupt("file is not a database");
    }
    // SQLite reads a missing tail as zeros, so a cut file can pass its own checks. Only a file that
    // holds every commit can be judged by its size: with a -wal, a checkpoint may be half-way, and
    // with a hot -journal the rollback is still to come.
    if (recovering) return;
    std::uint32_t pageSize = BigEndian(header.data() + 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) ThrowCorrupt("its header names no valid page size");
    if (size % pageSize != 0) ThrowCorrupt("its size is not a whole number of pages: the file was cut");
    // The page count in the header is meaningful only when its "valid for" counter matches.
    const std::uint32_t pageCount = BigEndian(header.data() + 28, 4);
    if (pageCount != 0 && BigEndian(header.data() + 92, 4) == BigEndian(header.data() + 24, 4) &&
        size < static_cast<std::uintmax_t>(pageCount) * pageSize) {
        ThrowCorrupt("it is shorter than its header says: the file was cut");
    }
}

void SqliteRecordStore::ValidateContents(sqlite3* db) const {
    // The full check: quick_check does not compare indexes with their tables, and a damaged key
    // index makes records disappear from lookups while the file still looks sound.
    Statement check = Prepare(db, "PRAGMA integrity_check(1)");
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) ThrowSqlite(db, rc, {}, "checking");
    if (const std::string verdict = ColumnText(check.get(), 0); verdict != "ok") ThrowCorrupt(verdict);

    // Only our table and its key index may be there; anything else means the file belongs to
    // someone else, and creating our table in it would change their file.
    bool hasRecords = false;
    Statement schema = Prepare(db, "SELECT type, name FROM sqlite_master");
    while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
        const std::string type = ColumnText(schema.get(), 0);
        const std::string name = ColumnText(schema.get(), 1);
        if (type == "table" && name == "records") {
            hasRecords = true;
        } else if (!(type == "index" && name == "sqlite_autoindex_records_1")) {
            ThrowCorrupt("it holds other data: " + type + " " + Quoted(name));
        }
    }
    if (rc != SQLITE_DONE) ThrowSqlite(db, rc, {}, "checking");
    if (!hasRecords) return;

    struct Column {
        std::string_view name, type;
        int notNull, primaryKey;
    };
    constexpr std::array<Column, 3> expected{{{"key", "TEXT", 0, 1}, {"type", "TEXT", 1, 0}, {"value", "", 0, 0}}};
    Statement columns = Prepare(db, "PRAGMA table_info(records)");
    std::size_t count = 0;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const bool matches = count < expected.size() && SameName(ColumnText(columns.get(), 1), expected[count].name) &&
                             SameName(ColumnText(columns.get(), 2), expected[count].type) &&
                             sqlite3_column_int(columns.get(), 3) == expected[count].notNull &&
                             sqlite3_column_int(columns.get(), 5) == expected[count].primaryKey;
        if (!matches) ThrowCorrupt("its records table has another layout");
        ++count;
    }
    if (rc != SQLITE_DONE) ThrowSqlite(db, rc, {}, "checking");
    if (count != expected.size()) ThrowCorrupt("its records table has another layout");
}

void SqliteRecordStore::OpenReadWrite() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(_path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) ThrowSqlite(raw, rc, {}, "opening");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    _db = std::move(db);
    try {
        // NORMAL in WAL mode: a commit is a write() into the -wal, which survives the process being
        // killed; checkpoints sync, commits do not. A power cut may lose the last commits, never
        // the file.
        Exec("PRAGMA synchronous=NORMAL", "opening");
        const std::string wanted = store_hooks::JournalMode();
        Statement mode = Prepare(raw, ("PRAGMA journal_mode=" + wanted).c_str());
        const int step = sqlite3_step(mode.get());
        if (step != SQLITE_ROW) ThrowSqlite(raw, step, {}, "opening");
        if (const std::string journal = ColumnText(mode.get(), 0); journal != wanted) {
            std::string label = wanted;
            for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            throw StorageError(
                _path, {}, Prefix() + " could not be switched to " + label + " mode (journal mode " + journal + ")");
        }
        Exec(CreateTableSql, "opening");
        _select = Prepare(raw, SelectSql);
        _upsert = Prepare(raw, UpsertSql);
        _delete = Prepare(raw, DeleteSql);
    } catch (...) {
        Close();
        throw;
    }
}

void SqliteRecordStore::Close() noexcept {
    // Statements first: a connection with live statements cannot close.
    _select.reset();
    _upsert.reset();
    _delete.reset();
    _db.reset();
}

void SqliteRecordStore::RemoveCompanions(bool includeMain) const {
    // The main file first: once it is gone, leftovers are orphans that the next create removes.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        if (!includeMain && *suffix == '\0') continue;
        const fs::path file = _path.string() + suffix;
        std::error_code error;
        fs::remove(file, error);
        if (error && error != std::errc::no_such_file_or_directory) {
            throw StorageError(
                _path, {}, Prefix() + ": " + Quoted(file.string()) + " could not be deleted (" + error.message() + ")");
        }
    }
}

bool SqliteRecordStore::Select(std::string_view key, std::string_view type) {
    if (!EnsureOpen(false)) return false;
    sqlite3_stmt* statement = _select.get();
    StatementReset reset(statement);
    BindText(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) ThrowSqlite(_db.get(), rc, key, "reading");
    if (!type.empty()) {
        const std::string actual = ColumnText(statement, 0);
        if (actual != type) {
            throw WrongTypeError(
                _path, std::string(key),
                Prefix() + ": key " + Quoted(key) + " holds " + DescribeType(actual) + ", not " + DescribeType(type));
        }
    }
    reset.Release();
    return true;
}

void SqliteRecordStore::Write(sqlite3_stmt* statement, std::string_view key, std::string_view type) {
    BindText(statement, 1, key);
    BindText(statement, 2, type);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) ThrowSqlite(_db.get(), rc, key, "writing");
}

void SqliteRecordStore::Exec(const char* sql, const std::string& action) {
    const int rc = sqlite3_exec(_db.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowSqlite(_db.get(), rc, {}, action);
}

SqliteRecordStore::Statement SqliteRecordStore::Prepare(sqlite3* db, const char* sql) const {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) ThrowSqlite(db, rc, {}, "opening");
    return statement;
}

void SqliteRecordStore::ThrowCorrupt(std::string_view reason) const {
    throw CorruptFileError(_path, {},
                           Prefix() + " is not a valid " + _kind.DatabaseLabel + " (" + std::string(reason) +
                               "); it was left untouched. Move it away to start afresh.");
}

void SqliteRecordStore::ThrowSqlite(sqlite3* db, int code, std::string_view key, std::string_view action) const {
    const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (IsCorruption(code)) ThrowCorrupt(detail);
    std::string message = Prefix() + ": " + std::string(action);
    if (!key.empty()) message += " key " + Quoted(key);
    throw StorageError(_path, std::string(key), message + " failed (" + detail + ")");
}

std::string SqliteRecordStore::Prefix() const { return _kind.FileLabel + " " + Quoted(_path.string()); }

}  // namespace engine
