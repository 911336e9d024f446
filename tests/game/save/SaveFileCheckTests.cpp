// A save file whose known records do not hold what the game writes is refused when it is opened,
// before anything is written, naming the file and the key; a bad volume setting only falls back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>

#include "engine/storage/StorageError.h"
#include "tests/game/save/SaveStoreFixture.h"

using Aquarium::SaveDataManager;

namespace {

// Adds two helpers to the save store fixture: Edit changes a database without going through the
// store, and Bytes takes a raw copy of a file so that a test can compare it before and after a
// check. The store has to be initialised before Edit is used, because the SQL assumes that the
// records table exists.
class SaveFileCheckTest : public SaveTest::SaveStoreFixture {
protected:
    // Runs SQL on the file from a second connection, as someone editing it by hand would.
    static void Edit(const std::filesystem::path& path, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // One call runs a whole string of statements separated by semicolons, so a caller can pass
        // several edits at once. A failed assertion returns from this helper only; the calling
        // test carries on with the failure recorded.
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << "\n"
                                                                                       << sql;
        sqlite3_close(db);
    }

    // The suffix picks a companion of the save file, such as "-wal". A file that cannot be opened
    // gives an empty string, because the failed stream yields no characters, so a companion that
    // is absent both before and after a check compares equal.
    std::string Bytes(const std::string& suffix = "") const {
        std::ifstream in(save.Path().string() + suffix, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(SaveFileCheckTest, AFreshSaveAndOneWithUnusualButUsableValuesPass) {
    store->Initialize();
    EXPECT_NO_THROW(SaveDataManager::CheckSaveFile(save));
    // The rows mark where the check stops being strict. An unknown key may hold a blob, and
    // NumberOfJellyFishX has no number after its prefix, so it is not held to the integer rule
    // that NumberOfJellyFish8 meets in the next test.
    Edit(save.Path(),
         "UPDATE records SET value = -5 WHERE key = 'NumberOfJellyFish1';"  // reads as 0
         "INSERT INTO records VALUES('SomeoneElsesKey', 'blob', x'00ff');"
         "INSERT INTO records VALUES('NumberOfJellyFishX', 'string', 'not an id key');"
         "INSERT INTO records VALUES('JellyfishAge7', 'string', '2024/01/01 00:00:00');"
         "INSERT INTO records VALUES('TreasureBoxSpawnTimes', 'int', 3);");
    EXPECT_NO_THROW(SaveDataManager::CheckSaveFile(save));
}

TEST_F(SaveFileCheckTest, ABadKnownRecordRefusesTheFileNamingFileAndKeyAndLeavesItAlone) {
    struct Case {
        const char* key;
        const char* sql;  // run after the initial data
        const char* says;
    };
    // Several values sit just past a limit: CurrentCreatureType takes 1 to 3, so 0 and 4 are both
    // refused. Money at 4294967296 is 2 to the power 32, which would turn into 0 if cut down to 32
    // bits, so the range has to be judged on the wide value.
    const Case cases[] = {
        {"SatietyPoint", "UPDATE records SET value = '12x' WHERE key = 'SatietyPoint'", "not stored as an integer"},
        {"Money", "UPDATE records SET type = 'string', value = '400' WHERE key = 'Money'",
         "holds a string, not an int"},
        {"Money", "UPDATE records SET value = 4294967296 WHERE key = 'Money'", "out of the int32 range"},
        {"Money", "UPDATE records SET value = NULL WHERE key = 'Money'", "not stored as an integer"},
        {"EatFeedNum", "UPDATE records SET value = 1.5 WHERE key = 'EatFeedNum'", "not stored as an integer"},
        {"EatFeedNum", "UPDATE records SET value = -1 WHERE key = 'EatFeedNum'", "holds -1, outside 0 to 2147483647"},
        {"Money", "UPDATE records SET value = -5 WHERE key = 'Money'", "holds -5, outside 0 to 2147483647"},
        {"SaveDataVersion", "DELETE FROM records WHERE key = 'SaveDataVersion'", "is missing from a file that holds"},
        {"SatietyPoint", "UPDATE records SET value = -1 WHERE key = 'SatietyPoint'", "holds -1, outside 0 to"},
        {"CurrentCreatureType", "UPDATE records SET value = 4 WHERE key = 'CurrentCreatureType'", "outside 1 to 3"},
        {"CurrentCreatureType", "UPDATE records SET value = 0 WHERE key = 'CurrentCreatureType'", "outside 1 to 3"},
        {"GameStartTime", "UPDATE records SET value = -7 WHERE key = 'GameStartTime'", "outside 0 to"},
        {"ItemList", "UPDATE records SET value = '[5, \"6\"]' WHERE key = 'ItemList'", "an element is not an integer"},
        {"ItemList", "UPDATE records SET value = '[5, 6' WHERE key = 'ItemList'", "not a JSON array"},
        {"ItemList", "UPDATE records SET value = '{\"a\": 5}' WHERE key = 'ItemList'", "not a JSON array"},
        {"ItemList", "UPDATE records SET value = '[5, 3000000000]' WHERE key = 'ItemList'", "out of the int32 range"},
        {"ItemList", "UPDATE records SET type = 'int', value = 5 WHERE key = 'ItemList'",
         "holds an int, not an int list"},
        {"NumberOfJellyFish8", "INSERT INTO records VALUES('NumberOfJellyFish8', 'int', 'two')",
         "not stored as an integer"},
        {"JellyfishAge1", "UPDATE records SET type = 'int', value = 3 WHERE key = 'JellyfishAge1'",
         "holds an int, not a string"},
        {"CurrentBGM", "UPDATE records SET value = x'41' WHERE key = 'CurrentBGM'", "not stored as text"},
        {"WatchPointAddedVideoTimes", "UPDATE records SET type = 'float' WHERE key = 'WatchPointAddedVideoTimes'",
         "not an int"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case needs a new file, otherwise the record broken by the previous case would still
        // be there and could be the one reported.
        save.DeleteFile();
        store->Initialize();
        Edit(save.Path(), c.sql);
        // Taken after the edit and before the check, so a difference can only come from the check.
        // With a write-ahead log a change can sit in the -wal file while the main file stays the
        // same, hence the two copies.
        const std::string before = Bytes(), walBefore = Bytes("-wal");
        try {
            SaveDataManager::CheckSaveFile(save);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "the file was accepted";
        } catch (const engine::CorruptFileError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.Key(), c.key);
            EXPECT_EQ(e.Path(), save.Path());
            EXPECT_NE(message.find("\"" + save.Path().string() + "\""), std::string::npos) << message;
            // The closing quote is part of the match, so a longer key that merely begins with the
            // same letters does not count.
            EXPECT_NE(message.find(std::string("key \"") + c.key + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            // Said once: a refusal raised inside the check is not worded a second time.
            const std::string advice = "it was left untouched. Move it away to start afresh.";
            const size_t at = message.find(advice);
            EXPECT_NE(at, std::string::npos) << message;
            // Starting one past the first hit finds a second copy if there is one. Had the first
            // search failed, npos + 1 wraps to 0 and the search just repeats.
            EXPECT_EQ(message.find(advice, at + 1), std::string::npos) << message;
        }
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(Bytes("-wal"), walBefore);
    }
}

TEST_F(SaveFileCheckTest, ABadVolumeFallsBackToTheDefaultWithAWarning) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // SQLite reads 1e999 as infinity because it overflows a double. 1e300 is a finite double but
    // lies far above the largest float, about 3.4e38, so it only becomes unusable when narrowed.
    const Case cases[] = {
        {"a text", "INSERT INTO records VALUES('BGMVolume', 'string', 'loud')"},
        {"a float record holding text", "INSERT INTO records VALUES('BGMVolume', 'float', 'loud')"},
        {"infinity", "INSERT INTO records VALUES('BGMVolume', 'float', 1e999)"},
        {"minus infinity", "INSERT INTO records VALUES('BGMVolume', 'float', -1e999)"},
        {"beyond a float", "INSERT INTO records VALUES('BGMVolume', 'float', 1e300)"},
    };
    store->Initialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is initialised once for all cases, so both volume rows are removed first; this
        // clears what the previous case inserted.
        Edit(prefs.Path(),
             "DELETE FROM records WHERE key IN ('BGMVolume', 'SEVolume');"
             "INSERT INTO records VALUES('SEVolume', 'float', -7.5);" +
                 std::string(c.sql));
        // The log keeps growing over the cases. Remembering its length here limits the search
        // below to lines written by this load, so an earlier case's warning cannot satisfy a later
        // one.
        const std::size_t mark = log.Lines().size();
        // Zero differs from both expected results, so a volume that the load leaves unset is
        // noticed.
        float bgm = 0, se = 0;
        store->LoadSoundSetting(bgm, se);
        EXPECT_EQ(bgm, -20.0f);
        EXPECT_EQ(se, -7.5f) << "the good one is kept";
        const auto& lines = log.Lines();
        EXPECT_TRUE(std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end(), [](const auto& l) {
            return l.level == engine::LogLevel::Warning && l.text.find("\"BGMVolume\"") != std::string::npos;
        })) << "no warning naming the key";
    }
}

}  // namespace
