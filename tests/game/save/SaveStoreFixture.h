#pragma once
// A save store on fresh files in a temp dir, with the clock at a known moment in a known zone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

namespace SaveTest {

/// 2024-05-01 12:34:56 UTC, 21:34:56 in Tokyo.
inline constexpr std::int32_t NowUnix = 1714566896;
inline const std::string NowLocalText = "2024/05/01 21:34:56";

/// Every key in the save file, sorted, read straight from the database.
inline std::vector<std::string> KeysIn(const std::filesystem::path& path) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    // Read-write: after a kill SQLite may have to rebuild the WAL index before it can read.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM records ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return keys;
}

/// SQLite's own verdict on the file ("ok" when intact), on a read-only connection.
inline std::string IntegrityCheck(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    // Read-write: after a kill SQLite may have to rebuild the WAL index before it can read.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            verdict = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return verdict;
}

class SaveStoreFixture : public testing::Test {
protected:
    TestSupport::TempDir dir;
    TestSupport::LogCapture log;
    ScopedTimeZone zone{"Asia/Tokyo"};
    std::shared_ptr<engine::ManualClock> clock =
        std::make_shared<engine::ManualClock>(engine::DateTime(2024, 5, 1, 12, 34, 56, 0, engine::DateTimeKind::Utc));
    engine::SaveFile save{dir / "save.db"};
    engine::Preferences prefs{dir / "prefs.db"};
    engine::Runtime rt;
    engine::ScopedClock scopedClock{clock};
    Aquarium::SaveDataManager* store = nullptr;
    int moneyUpdated = 0;
    int feedUpdated = 0;
    engine::Subscription moneySub, feedSub;

    void SetUp() override {
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&save);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        rt.Scenes().CreateScene("Test");
        store = Aquarium::SaveDataManager::Instance();
        ASSERT_NE(store, nullptr);
        moneySub = store->MoneyUpdated.Add([this] { ++moneyUpdated; });
        feedSub = store->FeedUpdated.Add([this] { ++feedUpdated; });
    }
    void ResetCounts() { moneyUpdated = feedUpdated = 0; }
};

}  // namespace SaveTest
