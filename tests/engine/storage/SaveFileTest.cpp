/*
 * Drives the save store through its typed setters and getters, and checks its files directly with
 * the filesystem library and a raw SQLite connection. Values go in through one SaveFile and are
 * read from it or from another opened later on the same path, which shows what reached the disk.
 * Failing reads are told apart by exception type: absent key, wrong type, or a stored value that
 * cannot be decoded. The remaining tests cover deletion, a leftover write-ahead log and a data
 * folder that has yet to be created.
 */
#include <sqlite3.h>

#include <functional>
#include <limits>
#include <optional>

#include "engine/storage/SaveFile.h"
#include "engine/storage/StorageError.h"
#include "tests/engine/storage/StorageFixture.h"

namespace {

using engine::MissingKeyError;
using engine::SaveFile;
using engine::WrongTypeError;
using StorageTest::ReadBytes;

class SaveFileTest : public StorageTest::StorageFixture {};

// Runs one statement on the file behind the store's back, as someone with the sqlite3 tool would.
void RawExec(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT macros return from this helper only; the calling test records the failure but carries
    // on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(SaveFileTest, EveryTypeRoundTripsAndSurvivesReopening) {
    const std::int32_t ints[] = {
        0, 1, -1, 400, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    // The explicit length 3 keeps the NUL inside the last string; built from the bare literal it
    // would stop at "a". The store must therefore keep lengths and not rely on a terminator.
    const std::string strings[] = {"", "Underwater_Audio", "2024/05/01 09:30:00", "クラゲ", std::string("a\0b", 3)};
    const std::vector<std::int32_t> lists[] = {
        {}, {5, 6}, {std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max()}};
    {
        SaveFile save(SavePath());
        for (std::size_t i = 0; i < std::size(ints); ++i) save.SetInt("Int" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(strings); ++i) save.SetString("Text" + std::to_string(i), strings[i]);
        for (std::size_t i = 0; i < std::size(lists); ++i) save.SetIntList("List" + std::to_string(i), lists[i]);
        // Reads through the connection that wrote, before anything is closed; the loops below
        // repeat the check on a new one.
        for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(save.GetInt("Int" + std::to_string(i)), ints[i]);
    }
    SaveFile reopened(SavePath());
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(reopened.GetInt("Int" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(reopened.GetString("Text" + std::to_string(i)), strings[i]) << i;
    }
    for (std::size_t i = 0; i < std::size(lists); ++i)
        EXPECT_EQ(reopened.GetIntList("List" + std::to_string(i)), lists[i]);
}

TEST_F(SaveFileTest, DefaultsApplyOnlyToAbsentKeys) {
    SaveFile save(SavePath());
    EXPECT_EQ(save.GetInt("Money", 400), 400);
    EXPECT_EQ(save.GetString("CurrentBGM", "none"), "none");
    // A default is returned as given and not saved, which the HasKey check below confirms for
    // "Money".
    EXPECT_EQ(save.GetIntList("ItemList", {7}), std::vector<std::int32_t>{7});
    EXPECT_FALSE(save.HasKey("Money"));

    // Zero, an empty string and an empty list are real records. A getter that took them for
    // "nothing stored" would return 400, "none" or {7} below.
    save.SetInt("Money", 0);
    save.SetString("CurrentBGM", "");
    save.SetIntList("ItemList", {});
    EXPECT_TRUE(save.HasKey("Money"));
    EXPECT_EQ(save.GetInt("Money", 400), 0);
    EXPECT_EQ(save.GetString("CurrentBGM", "none"), "");
    EXPECT_EQ(save.GetIntList("ItemList", {7}), std::vector<std::int32_t>{});
}

TEST_F(SaveFileTest, MissingKeyThrowsTypedErrorNamingFileAndKey) {
    SaveFile save(SavePath());
    save.SetInt("Other", 1);
    const std::string expected = "save file \"" + SavePath().string() + "\": no record under key \"Money\"";
    // The getters have different return types, so each is wrapped in a void() callable to let one
    // loop check the same message, key and path for all three.
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { save.GetInt("Money"); }, [&] { save.GetString("Money"); }, [&] { save.GetIntList("Money"); }}) {
        try {
            read();
            // Reached only if read() returned normally. ADD_FAILURE records that and lets the loop
            // go on to the other getters.
            ADD_FAILURE() << "no MissingKeyError";
        } catch (const MissingKeyError& error) {
            EXPECT_EQ(error.what(), expected);
            EXPECT_EQ(error.Key(), "Money");
            EXPECT_EQ(error.Path(), SavePath());
        }
    }
}

TEST_F(SaveFileTest, WrongTypeThrowsEvenWithDefault) {
    SaveFile save(SavePath());
    // The text is all digits on purpose: it must still count as a string and not be converted to
    // 400.
    save.SetString("Money", "400");
    save.SetIntList("ItemList", {5});
    save.SetInt("CurrentBGM", 3);
    const std::string file = "save file \"" + SavePath().string() + "\": ";
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // The pairs with and without a default expect the same error, since a default stands in for an
    // absent key and not for a record of another type.
    const Case cases[] = {
        {[&] { save.GetInt("Money"); }, file + "key \"Money\" holds a string, not an int"},
        {[&] { save.GetInt("Money", 0); }, file + "key \"Money\" holds a string, not an int"},
        {[&] { save.GetString("ItemList"); }, file + "key \"ItemList\" holds an int list, not a string"},
        {[&] { save.GetIntList("CurrentBGM", {}); }, file + "key \"CurrentBGM\" holds an int, not an int list"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no WrongTypeError for: " << c.message;
        } catch (const WrongTypeError& error) {
            // The expected side is a std::string, so this compares the text and not two char
            // pointers.
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // A write of another type replaces the record, type and all.
    save.SetInt("Money", 12);
    EXPECT_EQ(save.GetInt("Money"), 12);
}

TEST_F(SaveFileTest, HandEditedValueThatCannotBeDecodedIsReportedAndLeftAlone) {
    {
        SaveFile save(SavePath());
        save.SetInt("Seed", 1);
    }
    // Each row carries a known type name with a value that does not fit it. 4294967296 is 2^32,
    // which would turn into 0 if cut to 32 bits, and 18446744073709551615 is 2^64 - 1, which would
    // turn into -1. The others are a word for an int, a string inside a list, an element above
    // 2147483647, an object in place of an array, and a blob for a string.
    RawExec(SavePath(),
            "INSERT INTO records VALUES('Big', 'int', 4294967296), ('Word', 'int', 'four'),"
            "('List', 'int_list', '[1, \"x\"]'), ('Wide', 'int_list', '[99999999999]'),"
            "('Huge', 'int_list', '[18446744073709551615]'), ('Obj', 'int_list', '{}'),"
            "('Blob', 'string', x'00ff')");
    SaveFile save(SavePath());
    // Taken after the store is open, so the comparison below covers the failed reads and not the
    // opening.
    const std::string before = ReadBytes(SavePath());
    const std::function<void()> reads[] = {
        [&] { save.GetInt("Big"); },         [&] { save.GetInt("Word", 0); },  [&] { save.GetIntList("List"); },
        [&] { save.GetIntList("Wide"); },    [&] { save.GetIntList("Huge"); }, [&] { save.GetIntList("Obj"); },
        [&] { save.GetString("Blob", ""); },
    };
    for (const auto& read : reads) {
        try {
            read();
            ADD_FAILURE() << "a malformed value was read";
        } catch (const engine::CorruptFileError& error) {
            EXPECT_NE(std::string(error.what()).find(SavePath().string()), std::string::npos);
            EXPECT_FALSE(error.Key().empty());
        }
    }
    EXPECT_EQ(ReadBytes(SavePath()), before);
    // The bad rows do not spoil the rest of the file: a sound record next to them still reads.
    EXPECT_EQ(save.GetInt("Seed"), 1);
}

TEST_F(SaveFileTest, DeleteFileRemovesDatabaseAndCompanionsAndStoreStaysUsable) {
    SaveFile save(SavePath());
    save.SetInt("Money", 400);
    save.SetIntList("ItemList", {5, 6});
    // While the connection is open, WAL mode keeps both companions next to the file.
    ASSERT_TRUE(std::filesystem::exists(SavePath().string() + "-wal"));
    // Both companions must exist at this point, or finding them gone after DeleteFile would prove
    // nothing.
    ASSERT_TRUE(std::filesystem::exists(SavePath().string() + "-shm"));

    save.DeleteFile();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(std::filesystem::exists(SavePath().string() + suffix)) << suffix;
    }
    // Reads see an empty store and do not bring the file back; the next write does.
    EXPECT_FALSE(save.HasKey("Money"));
    EXPECT_EQ(save.GetInt("Money", -1), -1);
    EXPECT_THROW(save.GetIntList("ItemList"), MissingKeyError);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    save.SetInt("Money", 25);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(save.GetInt("Money"), 25);
    // The file made by the write above is a new one: it holds "Money" but nothing from before the
    // deletion.
    EXPECT_FALSE(save.HasKey("ItemList"));
    save.DeleteFile();
    save.DeleteFile();  // deleting what is already gone is fine
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveFileTest, OrphanedWalOfDeletedFileIsNotReplayedIntoNewFile) {
    // SQLite finds a database's write-ahead log by name, the database path plus "-wal", so a file
    // left there can be picked up by the next database at that path.
    const std::filesystem::path wal = SavePath().string() + "-wal";
    const std::filesystem::path keptWal = Dir() / "kept-wal";
    {
        SaveFile save(SavePath());
        save.SetInt("Money", 999);
        // The copy has to be made while the store is open, because SQLite normally folds the log
        // into the database and removes it when the last connection closes.
        std::filesystem::copy_file(wal, keptWal);
    }
    // The database went away but its write-ahead log, holding "Money", stayed behind.
    std::filesystem::remove(SavePath());
    std::filesystem::copy_file(keptWal, wal);

    SaveFile save(SavePath());
    // Writing a different key makes the store create its database beside the old log; had the log
    // been replayed, "Money" would show up with 999.
    save.SetInt("Hearts", 1);
    EXPECT_FALSE(save.HasKey("Money"));
    EXPECT_EQ(save.GetInt("Hearts"), 1);
}

// The data folder may not exist yet on a first run, and may hold characters that mean something
// in a URI (the file is validated through a URI name).
TEST_F(SaveFileTest, CreatesMissingDataFolderWhateverItsName) {
    // In a URI, "%41" decodes to "A", "?" starts the query and "#" starts the fragment, so an
    // unescaped path would name another file. The space and the non-ASCII folder test plain path
    // handling, and none of the three folders exists beforehand.
    const auto nested = Dir() / "a b" / "%41?x#y" / "クラゲ" / "save.db";
    {
        SaveFile save(nested);
        save.SetInt("Money", 1);
    }
    SaveFile reopened(nested);
    EXPECT_EQ(reopened.GetInt("Money"), 1);
}

}  // namespace
