// The save store on arbitrary files. Oracle: SQLite's own integrity_check on the same bytes. The
// store must refuse (CorruptFileError or another StorageError) every file SQLite calls corrupt or
// cannot read as a database; accepting one would let the game play on a broken save and fail
// half-way through. Any exception that is not a StorageError is a fault too.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/StorageError.h"

namespace {

std::filesystem::path workDir;

// True when SQLite reads the file as a database whose integrity_check says "ok".
bool SqliteCallsItSound(const std::filesystem::path& file) {
    // immutable: the oracle must not create a journal or change the bytes the store will see.
    const std::string uri = "file:" + file.string() + "?immutable=1";
    sqlite3* db = nullptr;
    bool sound = false;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            sound = text && std::string(text) == "ok";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return sound;
}

void RemoveFiles(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + suffix, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    char pattern[] = "/tmp/ondelle-fuzz-save-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    workDir = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(workDir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = workDir / "save.db";
    RemoveFiles(file);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // An empty file is a fresh database to SQLite and to the store alike.
    const bool sound = size == 0 || SqliteCallsItSound(file);

    bool accepted = false;
    try {
        engine::SaveFile save(file);
        (void)save.HasKey("Money");
        accepted = true;
        (void)save.GetInt("Money", 0);  // may be another type: a refusal of the read, not of the file
    } catch (const engine::StorageError&) {
    }
    if (accepted && !sound) {
        std::fputs("the save store accepted a file that SQLite's integrity_check calls corrupt\n", stderr);
        std::abort();
    }
    RemoveFiles(file);
    return 0;
}
