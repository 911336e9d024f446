// A batch of the save store lands whole or not at all and tells its listeners once, after the
// commit; a save the game cannot place is refused rather than written over; a reset is one batch.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/storage/StorageError.h"
#include "tests/game/save/SaveStoreFixture.h"

using Aquarium::SaveDataManager;

namespace {

class SaveBatchTest : public SaveTest::SaveStoreFixture {
protected:
    // The balance as another process would read it: only what has been committed.
    int CommittedMoney() {
        sqlite3* db = nullptr;
        int money = -1;
        if (sqlite3_open_v2(save.Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM records WHERE key = 'Money'", -1, &st, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                money = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return money;
    }
    std::string Bytes() const {
        std::ifstream in(save.Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace

TEST_F(SaveBatchTest, ABatchCommitsTogetherAndItsListenersHearOnceAfterTheCommit) {
    store->Initialize();
    ResetCounts();
    int moneySeen = -1;
    auto probe = store->MoneyUpdated.Add([&] { moneySeen = CommittedMoney(); });
    {
        auto batch = store->BeginBatch("a test");
        store->UseMoney(100);
        store->SaveAddMoney(30);
        store->SaveAddHeart(7);
        store->SaveIncrementEatFeedNum();
        EXPECT_EQ(store->GetMoney(), 330) << "the batch reads its own writes";
        EXPECT_EQ(CommittedMoney(), 400) << "nothing is committed before the end";
        EXPECT_EQ(moneyUpdated + feedUpdated, 0) << "nobody hears of writes not yet committed";
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(CommittedMoney(), 330);
    EXPECT_EQ(moneySeen, 330) << "the listener reads the committed balance";
    EXPECT_EQ(moneyUpdated, 1);
    EXPECT_EQ(feedUpdated, 1);
}

TEST_F(SaveBatchTest, ABatchLeftWithoutACommitLeavesNothingAndTellsNobody) {
    store->Initialize();
    ResetCounts();
    {
        auto batch = store->BeginBatch("abandoned");
        store->SaveMoney(5);
        store->SaveSatietyPoint(9);
    }
    EXPECT_EQ(store->GetMoney(), 400);
    EXPECT_EQ(store->GetHeartPoint(), 0);
    // An inner batch abandoned inside an outer one takes the outer one down with it.
    {
        auto outer = store->BeginBatch("outer");
        store->SaveMoney(6);
        {
            auto inner = store->BeginBatch("inner");
            store->SaveSatietyPoint(9);
        }
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(store->GetMoney(), 400);
    EXPECT_EQ(store->GetHeartPoint(), 0);
    EXPECT_EQ(moneyUpdated + feedUpdated, 0);
    // And the store goes on taking writes.
    store->SaveMoney(7);
    EXPECT_EQ(CommittedMoney(), 7);
    EXPECT_EQ(moneyUpdated, 1);
}

TEST_F(SaveBatchTest, ASaveWithRecordsButNoVersionIsRefusedAndAnEmptyOneIsStartedAfresh) {
    store->Initialize();
    save.SetInt("Money", 425);
    ASSERT_TRUE(save.DeleteKey("SaveDataVersion"));
    save.Checkpoint();
    const std::string before = Bytes();
    try {
        store->Initialize();
        ADD_FAILURE() << "the save was written over";
    } catch (const engine::CorruptFileError& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.Key(), "SaveDataVersion");
        EXPECT_NE(message.find("\"" + save.Path().string() + "\""), std::string::npos) << message;
        EXPECT_NE(message.find("Move it away to start afresh."), std::string::npos) << message;
    }
    EXPECT_EQ(save.GetInt("Money"), 425);
    EXPECT_EQ(Bytes(), before);

    // A file that holds no record at all (emptied, or 0 bytes) had no progress: it is started
    // afresh, with a line saying so.
    for (const std::string& key : save.Keys()) save.DeleteKey(key);
    store->Initialize();
    EXPECT_EQ(store->GetMoney(), 400);
    EXPECT_TRUE(log.HasContaining("holds no records; writing the initial data"));
}

TEST_F(SaveBatchTest, AResetIsOneCommitAndItsListenersReadTheFreshDataOnce) {
    store->Initialize();
    save.SetInt("Money", 900);
    save.SetInt("CurrentCreatureType", 3);
    save.SetInt("NumberOfJellyFish9", 4);
    ResetCounts();
    std::string seen;
    auto probe = store->MoneyUpdated.Add([&] {
        seen += std::to_string(CommittedMoney()) + "/" + std::to_string(store->LoadCurrentCreatureProductId()) + " ";
    });
    store->Delete();
    EXPECT_EQ(seen, "400/1 ");
    EXPECT_EQ(moneyUpdated, 1);
    EXPECT_EQ(feedUpdated, 1);
    EXPECT_FALSE(save.HasKey("NumberOfJellyFish9"));
    EXPECT_EQ(store->LoadSaveDataVersion(), 3);
}
