// The save store's writes survive the process being killed at any moment: while the first start
// writes the initial data, and while money is being saved over and over.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>

#include "engine/core/GameObject.h"
#include "tests/game/save/SaveStoreFixture.h"
#include "tests/support/CrashHarness.h"

using Aquarium::SaveDataManager;

namespace {

class SaveDataCrashTest : public SaveTest::SaveStoreFixture {
protected:
    std::filesystem::path runDir = dir / "run";
    std::filesystem::path savePath = runDir / "save.db";
    std::filesystem::path prefsPath = runDir / "prefs.db";

    // The child's own stores and save store, opened on its first write step (never across the fork).
    struct ChildSide {
        std::optional<engine::SaveFile> save;
        std::optional<engine::Preferences> prefs;
        SaveDataManager* store = nullptr;
    };

    // A write step for the harness: the first call starts the game (Initialize), each later one
    // saves its value as the balance.
    std::function<void(std::int64_t)> Writer(std::int64_t first) {
        auto child = std::make_shared<ChildSide>();
        return [this, child, first](std::int64_t value) {
            if (!child->store) {
                child->save.emplace(savePath);
                child->prefs.emplace(prefsPath);
                child->store = OpenStore(*child->save, *child->prefs);
                child->store->Initialize();
                if (value == first) return;
            }
            child->store->SaveMoney(static_cast<std::int32_t>(value));
        };
    }

    // A store component on the given files, as a fresh start of the game would make one.
    SaveDataManager* OpenStore(engine::SaveFile& save, engine::Preferences& prefs) {
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&save);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        return engine::GameObject::Create("store")->AddComponent<SaveDataManager>();
    }

    // The next start on what the killed run left: the file is sound, and once Initialize has run
    // every initial record is there. Returns the balance.
    std::int32_t RestartAndCheck() {
        engine::SaveFile save(savePath);  // opened as the game would, before anything else reads it
        if (std::filesystem::exists(savePath)) {
            EXPECT_EQ(SaveTest::IntegrityCheck(savePath), "ok");
        }
        engine::Preferences prefs(prefsPath);
        SaveDataManager* store = OpenStore(save, prefs);
        store->Initialize();
        std::int32_t money = 0;
        EXPECT_NO_THROW({
            money = store->GetMoney();
            store->GetGameStartTime();
            store->GetSaveTime();
            store->GetCleanWaterTime();
            store->GetEatFeedNum();
            store->GetDewaterNum();
            store->GetHeartPoint();
            store->GetSatietyLastRecoverTime();
        });
        EXPECT_EQ(store->LoadSaveDataVersion(), 3);
        EXPECT_EQ(store->LoadPurchaseProduct(), (std::vector<std::int32_t>{5, 6}));
        EXPECT_EQ(store->GetJellyfishNum(1), 1);
        EXPECT_EQ(store->LoadCurrentJellyfishDisplyNum(1), 1);
        EXPECT_EQ(store->LoadCurrentCreatureType(), 1);
        EXPECT_EQ(store->LoadBackgroundIndex(), 1);
        EXPECT_EQ(store->GetCurrentBGM(), "Underwater_Audio");
        EXPECT_TRUE(store->LoadJellyfishAge(1).has_value());
        float bgm = 0, se = 0;
        store->LoadSoundSetting(bgm, se);
        EXPECT_EQ(bgm, -20.0f);
        engine::Object::DestroyImmediate(&store->GetGameObject());
        return money;
    }

    // How long a first start takes here, to spread kills over it (a figure, never asserted).
    std::chrono::microseconds MeasureFirstStart() {
        std::filesystem::create_directories(dir / "measure");
        engine::SaveFile save(dir / "measure" / "save.db");
        engine::Preferences prefs(dir / "measure" / "prefs.db");
        SaveDataManager* store = OpenStore(save, prefs);
        auto begin = std::chrono::steady_clock::now();
        store->Initialize();
        auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
        engine::Object::DestroyImmediate(&store->GetGameObject());
        return took;
    }
};

}  // namespace

TEST_F(SaveDataCrashTest, AFirstStartKilledHalfWayIsCompletedByTheNextStart) {
    const auto firstStart = MeasureFirstStart();
    std::mt19937 random(7);
    std::uniform_int_distribution<long> delay(0, std::max<long>(1, firstStart.count() * 5 / 4));
    int killedDuringStart = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove_all(runDir);
        std::filesystem::create_directories(runDir);
        const auto run =
            TestSupport::WriteUntilKilled(Writer(1000), 1000, {0, std::chrono::microseconds(delay(random))});
        ASSERT_TRUE(run.Killed) << run.Failure;
        if (run.Acknowledged == 0) ++killedDuringStart;
        const std::int32_t money = RestartAndCheck();
        if (run.Acknowledged <= 1)
            EXPECT_TRUE(money == 400 || money == 1001) << money;
        else
            EXPECT_TRUE(money == run.LastAcknowledged || money == run.LastAcknowledged + 1) << money;
    }
    std::printf("[ figures  ] first start takes %lld us; %d of 25 kills landed before it had finished\n",
                static_cast<long long>(firstStart.count()), killedDuringStart);
}

TEST_F(SaveDataCrashTest, KilledWhileSavingMoneyKeepsTheLastAcknowledgedBalance) {
    std::filesystem::create_directories(runDir);
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> acknowledgements(0, 4);
    std::uniform_int_distribution<int> delay(0, 3000);
    std::int64_t next = 1000;  // above the initial 400, and rising across rounds so stale values show
    std::int64_t writes = 0;
    std::int32_t previous = -1;  // the balance the last check found
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto run = TestSupport::WriteUntilKilled(
            Writer(next), next, {acknowledgements(random), std::chrono::microseconds(delay(random))});
        ASSERT_TRUE(run.Killed) << run.Failure;
        writes += run.Acknowledged;
        const std::int32_t money = RestartAndCheck();
        if (run.Acknowledged > 1) {
            EXPECT_GE(money, run.LastAcknowledged) << "an acknowledged balance was lost";
            EXPECT_LE(money, run.LastAcknowledged + 1);
        } else if (previous >= 0) {
            // Killed while starting, or during its first money write.
            EXPECT_TRUE(money == previous || (run.Acknowledged == 1 && money == next + 1)) << money;
        }
        previous = money;
        next = std::max<std::int64_t>(money, run.LastAcknowledged) + 2;
    }
    std::printf("[ figures  ] 30 kills, %lld writes acknowledged in all\n", static_cast<long long>(writes));
}
