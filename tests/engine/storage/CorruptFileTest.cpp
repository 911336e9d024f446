// A file that is not one of our databases must be refused with a message naming it, and must keep
// every byte it had: the player may still want to recover it.

#include <sqlite3.h>

#include <functional>

#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/StorageError.h"
#include "tests/engine/storage/StorageFixture.h"

namespace {

using engine::CorruptFileError;
using engine::Preferences;
using engine::SaveFile;
using StorageTest::ReadBytes;
using StorageTest::WriteBytes;

// Builds damaged, foreign and empty files and checks how SaveFile and Preferences open them. Most
// tests write bytes or run SQL at the fixture's path and then open the store there. Refusals go
// through CorruptFileError, with the bytes compared before and after in the shared helper. The
// last two tests cover the opposite side: empty files and a database with the expected table must
// open normally.
class CorruptFileTest : public StorageTest::StorageFixture {
protected:
    // A closed, fully checkpointed save file with enough records to span many pages.
    std::string MakeRealSaveFile() {
        {
            // The inner scope closes the store before the bytes are read; while it is open, recent
            // records may still sit in the write-ahead log.
            SaveFile save(SavePath());
            for (int i = 0; i < 300; ++i) save.SetString("JellyfishAge" + std::to_string(i), std::string(100, 'x'));
        }
        // SQLite removes the log when the last connection closes cleanly, so its absence shows
        // that the main file alone holds the data.
        EXPECT_FALSE(std::filesystem::exists(SavePath().string() + "-wal"));
        return ReadBytes(SavePath());
    }

    // The real file with one byte changed in the key index's copy of `key`: the table is intact, so
    // SQLite's quick_check passes; lookups by key no longer find the record.
    std::string WithIndexEntryDamaged(const std::string& real, const std::string& key) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(SavePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // SQLite creates this index by itself for the text primary key of the records table; its
        // root page number tells where the index lies in the file.
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_records_1'", -1, &st,
                           nullptr);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        const int root = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        // Small enough that the index is its root page alone.
        const std::size_t page = static_cast<std::size_t>(root - 1) * 4096;
        // Pages are numbered from 1, so root page 3 would start at byte 8192 with 4096-byte pages.
        // Starting the search there skips copies of the key in earlier pages, and the next check
        // rejects a match beyond the index page.
        const std::size_t at = real.find(key, page);
        EXPECT_TRUE(at != std::string::npos && at < page + 4096) << "key not in the index page";
        std::string damaged = real;
        // Flips the lowest bit of the key's last character, so SaveDataVersion becomes
        // SaveDataVersioo in the index while the file keeps its length.
        damaged[at + key.size() - 1] = static_cast<char>(damaged[at + key.size() - 1] ^ 0x01);
        return damaged;
    }

    // Returns void because the ASSERT macros return from the function on failure.
    void MakeForeignDatabase(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(SavePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Opening must throw CorruptFileError whose message names the file; the bytes stay as they were.
    void ExpectRefusedAndUntouched(const std::function<void()>& open, const std::filesystem::path& path,
                                   const std::string& label) {
        // Taken before the open call, since the comparison at the end needs the bytes as they were
        // beforehand.
        const std::string before = ReadBytes(path);
        try {
            open();
            // Records a failure without leaving the function, so the byte and side-file checks
            // still run.
            ADD_FAILURE() << "the file was accepted";
        } catch (const CorruptFileError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(message.rfind(label + " \"" + path.string() + "\" is not a valid ", 0), 0u) << message;
            EXPECT_NE(message.find("it was left untouched. Move it away to start afresh."), std::string::npos)
                << message;
            EXPECT_EQ(error.Path(), path);
        }
        EXPECT_EQ(ReadBytes(path), before);
        // Opening a database in WAL mode can create these files, so a refusal must not leave them
        // either. The caller has to clear older ones first.
        for (const char* suffix : {"-wal", "-shm"}) {
            EXPECT_FALSE(std::filesystem::exists(path.string() + suffix)) << suffix << " created beside the file";
        }
    }
};

TEST_F(CorruptFileTest, GarbageIsRefusedWithExactMessage) {
    // Longer than one 4096-byte page, so the refusal cannot come from the file being too short.
    WriteBytes(SavePath(), std::string(5000, '\x5a'));
    try {
        SaveFile save(SavePath());
        ADD_FAILURE() << "garbage was accepted";
    } catch (const CorruptFileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "save file \"" + SavePath().string() +
                      "\" is not a valid save database (file is not a database); it was left untouched. "
                      "Move it away to start afresh.");
    }
}

TEST_F(CorruptFileTest, UnreadableFilesAreRefusedAndKeepTheirBytes) {
    const std::string real = MakeRealSaveFile();
    // The truncation cases need a file of many pages; with only one or two, cutting to the first
    // page, to half or by one page could produce the same bytes.
    ASSERT_GT(real.size(), 8u * 4096u);
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Built up front because it replaces the file at the save path. The large file's bytes are
    // already held in memory, and four short keys keep the index within one page.
    const std::string indexed = [&] {
        std::filesystem::remove(SavePath());
        {
            SaveFile save(SavePath());
            for (const char* key : {"EatFeedNum", "Money", "SatietyPoint", "SaveDataVersion"}) save.SetInt(key, 3);
        }
        const std::string bytes = ReadBytes(SavePath());
        return WithIndexEntryDamaged(bytes, "SaveDataVersion");
    }();
    // The cuts follow the SQLite layout: the header takes 100 bytes, so 60 ends inside it, while
    // keeping the first 100 leaves a valid header followed by garbage.
    const Case cases[] = {
        {"garbage", [&] { WriteBytes(SavePath(), std::string(4096, '\x01') + "tail"); }},
        {"short garbage", [&] { WriteBytes(SavePath(), "hello"); }},
        {"header only, cut at 60 bytes", [&] { WriteBytes(SavePath(), real.substr(0, 60)); }},
        {"truncated to its first page", [&] { WriteBytes(SavePath(), real.substr(0, 4096)); }},
        {"truncated to half", [&] { WriteBytes(SavePath(), real.substr(0, real.size() / 2)); }},
        {"cut by one byte", [&] { WriteBytes(SavePath(), real.substr(0, real.size() - 1)); }},
        {"one page short of its header's count", [&] { WriteBytes(SavePath(), real.substr(0, real.size() - 4096)); }},
        {"one byte of a key index entry changed", [&] { WriteBytes(SavePath(), indexed); }},
        {"valid header, garbage pages",
         [&] { WriteBytes(SavePath(), real.substr(0, 100) + std::string(real.size() - 100, '\x7f')); }},
        {"foreign database",
         [&] {
             MakeForeignDatabase(
                 "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES(1, 'a')");
         }},
        {"foreign records table",
         [&] { MakeForeignDatabase("CREATE TABLE records(id INTEGER PRIMARY KEY, payload BLOB)"); }},
        {"our table beside another",
         [&] {
             // The records table here has the same columns as the one accepted in the last test,
             // so the extra table is the reason for refusal.
             MakeForeignDatabase(
                 "CREATE TABLE records(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                 "CREATE TABLE extra(x)");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty suffix removes the database itself. Side files from an earlier case must go
        // too, or they would be taken for part of the new file or fail the check for leftovers.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(SavePath().string() + suffix);
        c.make();
        ExpectRefusedAndUntouched([&] { SaveFile save(SavePath()); }, SavePath(), "save file");
    }
}

TEST_F(CorruptFileTest, PreferencesFileIsRefusedUnderItsOwnName) {
    WriteBytes(PrefsPath(), std::string(200, 'p'));
    ExpectRefusedAndUntouched([&] { Preferences prefs(PrefsPath()); }, PrefsPath(), "preferences file");
}

// A zero-length file is what a writer killed right after creating the file leaves, and a database
// without tables what one killed after switching to WAL leaves; neither holds anything to lose.
TEST_F(CorruptFileTest, EmptyFileAndEmptyDatabaseStartAfresh) {
    // The second maker only switches the journal mode, which leaves a database without tables.
    const std::function<void()> makers[] = {
        [&] { WriteBytes(SavePath(), ""); },
        [&] { MakeForeignDatabase("PRAGMA journal_mode=WAL"); },
    };
    for (const auto& make : makers) {
        std::filesystem::remove(SavePath());
        make();
        SaveFile save(SavePath());
        EXPECT_FALSE(save.HasKey("Money"));
        // Writing and reading back shows that the store is usable, not merely that it opened.
        save.SetInt("Money", 400);
        EXPECT_EQ(save.GetInt("Money"), 400);
    }
}

TEST_F(CorruptFileTest, FileMadeWithTheSqliteToolInRollbackModeIsAccepted) {
    // No journal mode is set, so SQLite uses its default rollback journal, and the value must be
    // readable without the store having created the table.
    MakeForeignDatabase(
        "CREATE TABLE records(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
        "INSERT INTO records VALUES('Money', 'int', 77)");
    SaveFile save(SavePath());
    EXPECT_EQ(save.GetInt("Money"), 77);
}

}  // namespace
