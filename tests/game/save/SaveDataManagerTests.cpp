// The save store: the initial data, every operation's effect on the records, the defaults of
// missing records, and the bounds of balances and counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>

#include "engine/storage/StorageError.h"
#include "tests/game/save/SaveStoreFixture.h"
#include "tests/support/ComponentTestAccess.h"

using Aquarium::Category;
using Aquarium::SaveDataManager;
using SaveTest::NowLocalText;
using SaveTest::NowUnix;

namespace {

// Drives the save store through its public operations and checks each effect from two sides:
// through the store's own reads, and directly in `save` and `prefs`, the files beneath it. Tests
// often write a record straight into `save` to set up a state the store would not readily produce,
// then call one operation on it. Notifications are counted in `moneyUpdated` and `feedUpdated`, so
// `ResetCounts` has to run after the set-up and before the step being measured. Tests of initial
// data call `Initialize` first, while tests of defaults leave it out so that the records are
// missing. The last test looks at the database file with its own SQLite connection.
class SaveDataManagerTest : public SaveTest::SaveStoreFixture {};

}  // namespace

// Handlers run in the middle of `Initialize`, so the keys each one finds in the file show how far
// the writing had got. The final contents are then checked as a whole, including that no extra key
// appears.
TEST_F(SaveDataManagerTest, FirstStartWritesEveryInitialRecord) {
    // What each notification saw of the file, to pin the order of the writes around it.
    std::vector<std::string> seen;
    // The outer lambda builds one handler per label. The handler outlives the call that made it,
    // so it copies the pointer `what`, which refers to a string literal, and binds `seen` by
    // reference to the test's own vector.
    auto probe = [this, &seen](const char* what) {
        return [this, what, &seen = seen] {
            std::string line = what;
            // The keys are tried in this fixed order, so a line tells which records existed, not
            // in which order they were written. The write order follows from comparing one line
            // with the next.
            for (const char* key : {"EatFeedNum", "DewaterNum", "Money", "SaveTime", "SatietyPoint", "ItemList"})
                if (save.HasKey(key)) line += std::string(" ") + key;
            seen.push_back(line);
        };
    };
    auto m = store->MoneyUpdated.Add(probe("money:"));
    auto f = store->FeedUpdated.Add(probe("feed:"));
    store->Initialize();

    // The feed handler runs as soon as EatFeedNum exists, before DewaterNum; the money handler
    // runs once Money is there; the second feed call comes after SatietyPoint. ItemList is in none
    // of the lines, so it is written after the last notification. Moving a write across a
    // notification changes these strings.
    EXPECT_EQ(seen, (std::vector<std::string>{"feed: EatFeedNum", "money: EatFeedNum DewaterNum Money",
                                              "feed: EatFeedNum DewaterNum Money SaveTime SatietyPoint"}));
    // Money is written once. FeedUpdated is raised by two different writes, the food counter and
    // the hearts, hence two.
    EXPECT_EQ(moneyUpdated, 1);
    EXPECT_EQ(feedUpdated, 2);
    EXPECT_TRUE(log.Has("<color=blue>SaveEatFeedNum feedNum=0</color>"));

    // These 15 integer records and the three others checked below (a list and two strings) make up
    // the 18 records of a fresh save. A new initial record has to be added here and to the size
    // check in the Delete test.
    const std::map<std::string, std::int32_t> ints{{"SaveDataVersion", 3},
                                                   {"GameStartTime", NowUnix},
                                                   {"SaveTime", NowUnix},
                                                   {"CleanWaterTime", NowUnix},
                                                   {"EatFeedNum", 0},
                                                   {"DewaterNum", 0},
                                                   {"Money", 400},
                                                   {"SatietyPoint", 0},
                                                   {"SatietyLastRecoverTime", NowUnix},
                                                   {"DailyBonusResettedDateTime", 0},
                                                   {"CurrentCreatureType", 1},
                                                   {"WatchPointAddedVideoTimes", 0},
                                                   {"NumberOfJellyFish1", 1},
                                                   {"DisplayNumberOfJellyFish1", 1},
                                                   {"CurrentBackground", 1}};
    for (auto& [key, value] : ints) EXPECT_EQ(save.GetInt(key), value) << key;
    EXPECT_EQ(save.GetIntList("ItemList"), (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(save.GetString("CurrentBGM"), "Underwater_Audio");
    EXPECT_EQ(save.GetString("JellyfishAge1"), NowLocalText) << "local date-time of creation";
    // The fallback of 0 differs from the expected -20, so a volume that was never written fails
    // here instead of passing by its default.
    EXPECT_EQ(prefs.GetFloat("BGMVolume", 0), -20.0f);
    EXPECT_EQ(prefs.GetFloat("SEVolume", 0), -20.0f);

    // The comparison is of whole vectors, so the three non-integer keys put in front have to be
    // sorted in among the map's keys.
    std::vector<std::string> expectedKeys{"CurrentBGM", "ItemList", "JellyfishAge1"};
    for (auto& [key, value] : ints) expectedKeys.push_back(key);
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(SaveTest::KeysIn(save.Path()), expectedKeys) << "nothing else is written";

    // This counter is not part of the initial data. Its absence has to read as 0, the same as a
    // count that never rose.
    EXPECT_FALSE(save.HasKey(SaveDataManager::RecordType_TreasureBoxSpawnTimes));
    EXPECT_EQ(store->Load<std::int32_t>(SaveDataManager::RecordType_TreasureBoxSpawnTimes), 0);
    // The same values through the store's own reads.
    EXPECT_EQ(store->GetMoney(), 400);
    EXPECT_EQ(store->GetGameStartTime(), NowUnix);
    EXPECT_EQ(store->LoadCurrentCreatureProductId(), 1);
    EXPECT_EQ(store->GetJellyfishNum(1), 1);
    EXPECT_EQ(store->LoadCurrentJellyfishDisplyNum(1), 1);
    EXPECT_EQ(store->LoadPurchaseProduct(), (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(store->GetCurrentBGM(), "Underwater_Audio");
    EXPECT_EQ(store->LoadJellyfishAge(1), NowLocalText);
    EXPECT_EQ(store->LoadBackgroundIndex(), 1);
}

TEST_F(SaveDataManagerTest, InitializeUsesExistingSaveDataAsTheyAre) {
    // The presence of a version record is what makes `Initialize` leave the data alone, whatever
    // its number: 1 and 2 are not raised to 3, and 99 is not refused.
    for (std::int32_t version : {1, 2, 3, 99}) {
        SCOPED_TRACE(version);
        // Each round starts from an empty file, so the key list checked below cannot contain
        // leftovers of the round before.
        save.DeleteFile();
        save.SetInt("SaveDataVersion", version);
        save.SetInt("Money", 7);
        ResetCounts();
        store->Initialize();
        EXPECT_EQ(store->LoadSaveDataVersion(), version);
        EXPECT_EQ(store->GetMoney(), 7);
        // Records missing beside an existing version are not filled in; they stay missing and read
        // as their defaults.
        EXPECT_EQ(SaveTest::KeysIn(save.Path()), (std::vector<std::string>{"Money", "SaveDataVersion"}));
        EXPECT_EQ(moneyUpdated + feedUpdated, 0);
    }
}

TEST_F(SaveDataManagerTest, PurchasesOfTracksBackgroundsAndPacksAreListedOnce) {
    store->Initialize();
    // 5 is already in the initial list {5, 6}, so this purchase must leave the list unchanged.
    store->SavePurchaseProduct(5, Category::BGM);
    EXPECT_EQ(store->LoadPurchaseProduct(), (std::vector<std::int32_t>{5, 6})) << "already listed";
    store->SavePurchaseProduct(20, Category::Diamond);
    store->SavePurchaseProduct(7, Category::Background);
    store->SavePurchaseProduct(20, Category::Diamond);
    // New ids go to the end in the order bought, 20 before 7, and the second purchase of 20 adds
    // nothing.
    EXPECT_EQ(store->LoadPurchaseProduct(), (std::vector<std::int32_t>{5, 6, 20, 7}));
    EXPECT_EQ(store->GetJellyfishNum(20), 0) << "only species are counted";
}

// Buying a species raises its owned count by one and sets the shown count to the new total. Both
// live under keys that end in the product id, apart from the ItemList record the other categories
// use.
TEST_F(SaveDataManagerTest, EachSpeciesPurchaseAddsOneAndShowsAllOwned) {
    store->Initialize();
    EXPECT_EQ(store->GetJellyfishNum(8), 0);
    store->SavePurchaseProduct(8, Category::Jellyfish);
    EXPECT_EQ(store->GetJellyfishNum(8), 1);
    EXPECT_EQ(store->LoadCurrentJellyfishDisplyNum(8), 1);
    store->SavePurchaseProduct(8, Category::Jellyfish);
    EXPECT_EQ(store->GetJellyfishNum(8), 2);
    EXPECT_EQ(store->LoadCurrentJellyfishDisplyNum(8), 2);
    EXPECT_EQ(store->LoadPurchaseProduct(), (std::vector<std::int32_t>{5, 6})) << "species never enter the list";

    // The player shows 3 of 5: one more purchase shows all 6.
    save.SetInt("NumberOfJellyFish9", 5);
    // With 5 owned and 3 shown, the purchase must give 6 and 6. Adding one to each count would
    // leave 4 shown.
    store->SaveCurrentJellyfishDisplayNum(9, 3);
    store->SavePurchaseProduct(9, Category::Jellyfish);
    EXPECT_EQ(store->GetJellyfishNum(9), 6);
    EXPECT_EQ(store->LoadCurrentJellyfishDisplyNum(9), 6);
    // Only 6 are owned at this point, yet 40 is stored and read back, so a caller that needs shown
    // to stay within owned has to limit it itself.
    store->SaveCurrentJellyfishDisplayNum(9, 40);
    EXPECT_EQ(store->LoadCurrentJellyfishDisplyNum(9), 40) << "not clamped here";
}

TEST_F(SaveDataManagerTest, HeartsAndFoodWritesRaiseFeedUpdated) {
    store->Initialize();
    store->SaveCurrentCreatureType(2);  // product 8
    save.SetInt("NumberOfJellyFish8", 4);
    // This write raises FeedUpdated too, so it comes before `ResetCounts`; after it, the count of
    // 1 expected below would be 2.
    store->SaveSatietyPoint(10);
    ResetCounts();
    // The current type 2 leads to product 8, of which 4 are owned, so one tap takes the hearts
    // from 10 to 14.
    store->SaveIncrementHeart();
    EXPECT_EQ(store->GetHeartPoint(), 14) << "one heart per owned jellyfish of the current species";
    EXPECT_EQ(feedUpdated, 1);
    EXPECT_EQ(moneyUpdated, 0);
    store->SaveAddHeart(6);
    EXPECT_EQ(store->GetHeartPoint(), 20);

    ResetCounts();
    store->SaveAdditioanlEatFeedNum(3);
    // The return value is the new count, not the old one: 3 were added to the initial 0, and this
    // step makes it 4.
    EXPECT_EQ(store->SaveIncrementEatFeedNum(), 4);
    EXPECT_EQ(store->GetEatFeedNum(), 4);
    EXPECT_EQ(feedUpdated, 2);
    EXPECT_TRUE(log.Has("<color=blue>SaveEatFeedNum feedNum=3</color>"));
    EXPECT_TRUE(log.Has("<color=blue>SaveEatFeedNum feedNum=4</color>"));
    EXPECT_EQ(store->SaveIncrementDewaterNum(), 1);
    EXPECT_EQ(feedUpdated, 2) << "the water counter raises nothing";
}

TEST_F(SaveDataManagerTest, MoneyIsPlainArithmeticWithANotificationPerWrite) {
    store->Initialize();
    ResetCounts();
    // Spending more than the initial 400 goes through: 400 - 500 = -100.
    store->UseMoney(500);
    EXPECT_EQ(store->GetMoney(), -100) << "no check: callers check first";
    EXPECT_EQ(moneyUpdated, 1);
    // Returns the balance after the addition, -100 + 125 = 25, so the caller need not read it
    // again.
    EXPECT_EQ(store->SaveAddMoney(125), 25);
    EXPECT_EQ(store->GetMoney(), 25);
    EXPECT_EQ(moneyUpdated, 2);
    moneySub.Dispose();
    store->SaveMoney(1);
    EXPECT_EQ(moneyUpdated, 2) << "a removed handler hears nothing";
}

// Balances and counters stop at the int32 bounds; a wrap would turn a fortune into a debt.
TEST_F(SaveDataManagerTest, BalancesAndCountersSaturateAtTheInt32Bounds) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    store->Initialize();
    struct Case {
        const char* name;
        const char* key;
        std::int32_t stored;
        std::function<void()> step;
        std::int32_t expected;
    };
    // Each case starts at or near a bound so that plain int32 arithmetic would wrap. Spending the
    // minimum, for example, computes 0 - (-2147483648) = 2147483648, one above the maximum, and
    // must stop at 2147483647. The tap case relies on `Initialize` having left one jellyfish of
    // the current species, since a tap with none owned adds nothing.
    const std::vector<Case> cases{
        {"one tap at the maximum", "SatietyPoint", Max, [&] { store->SaveIncrementHeart(); }, Max},
        {"hearts added past the maximum", "SatietyPoint", Max - 1, [&] { store->SaveAddHeart(5); }, Max},
        {"hearts taken below the minimum", "SatietyPoint", Min + 1, [&] { store->SaveAddHeart(-5); }, Min},
        {"money added past the maximum", "Money", Max - 2, [&] { store->SaveAddMoney(10); }, Max},
        {"money spent below the minimum", "Money", Min + 2, [&] { store->UseMoney(10); }, Min},
        {"a price of the minimum", "Money", 0, [&] { store->UseMoney(Min); }, Max},
        {"food at the maximum", "EatFeedNum", Max, [&] { store->SaveIncrementEatFeedNum(); }, Max},
        {"food added past the maximum", "EatFeedNum", Max - 1, [&] { store->SaveAdditioanlEatFeedNum(3); }, Max},
        {"water cleanings at the maximum", "DewaterNum", Max, [&] { store->SaveIncrementDewaterNum(); }, Max},
        {"a species bought at the maximum", "NumberOfJellyFish8", Max,
         [&] { store->SavePurchaseProduct(8, Aquarium::Category::Jellyfish); }, Max},
    };
    for (const auto& c : cases) {
        // The start value goes straight into the file, so each case is independent of what earlier
        // ones left under the same key.
        save.SetInt(c.key, c.stored);
        c.step();
        EXPECT_EQ(save.GetInt(c.key), c.expected) << c.name;
    }
}

TEST_F(SaveDataManagerTest, ANegativeJellyfishCountOwnsNothing) {
    store->Initialize();
    save.SetInt("SatietyPoint", 10);
    // Negative counts are put in the file directly. The store reads them as 0 but the records keep
    // their values until a purchase writes new ones.
    save.SetInt("NumberOfJellyFish1", -5);
    save.SetInt("DisplayNumberOfJellyFish1", -3);
    EXPECT_EQ(store->GetJellyfishNum(1), 0);
    EXPECT_EQ(store->LoadCurrentJellyfishDisplyNum(1), 0);
    // The tap adds the count as read, 0, so the hearts stay at 10; using the raw -5 would bring
    // them down to 5.
    store->SaveIncrementHeart();
    EXPECT_EQ(save.GetInt("SatietyPoint"), 10) << "a tap never costs hearts";
    // The purchase also counts up from 0, giving 1 owned and 1 shown, where the raw -5 would have
    // given -4.
    store->SavePurchaseProduct(1, Aquarium::Category::Jellyfish);
    EXPECT_EQ(save.GetInt("NumberOfJellyFish1"), 1);
    EXPECT_EQ(save.GetInt("DisplayNumberOfJellyFish1"), 1);
}

TEST_F(SaveDataManagerTest, DeleteStartsTheSaveDataOverButKeepsOtherPreferences) {
    store->Initialize();
    store->SaveMoney(9999);
    store->SaveWatchPointAddedVideoTimes(4);
    store->SaveResettedDailyBonusDateTime(20000);
    // This record and the ones for ids 2 and 8 are not in the initial data. Rewriting the initial
    // records alone would leave them behind, so they show that `Delete` really removes records.
    store->Save(SaveDataManager::RecordType_TreasureBoxSpawnTimes, 3);
    store->SaveJellyfishAge(2);
    store->SavePurchaseProduct(8, Category::Jellyfish);
    store->SaveSoundSetting(-5, -80);
    // This preference shares `prefs` with the two volumes but must survive. A reset therefore
    // cannot clear the whole preferences file.
    prefs.SetInt("LaunchCountForReview", 3);
    // Moves the clock an hour on, so the start time and the jellyfish's creation time written by
    // the reset can be told from those of the first start.
    clock->Advance(3600);

    store->Delete();
    EXPECT_EQ(store->GetMoney(), 400);
    EXPECT_EQ(store->LoadWatchPointAddedVideoTimes(), 0);
    EXPECT_EQ(store->LoadResettedDailyBonusDateTime(), 0);
    EXPECT_FALSE(save.HasKey(SaveDataManager::RecordType_TreasureBoxSpawnTimes));
    EXPECT_EQ(store->LoadJellyfishAge(2), std::nullopt);
    EXPECT_EQ(store->GetJellyfishNum(8), 0);
    EXPECT_EQ(store->GetGameStartTime(), NowUnix + 3600) << "a new start time";
    EXPECT_EQ(store->LoadJellyfishAge(1), "2024/05/01 22:34:56");
    float bgm = 0, se = 0;
    store->LoadSoundSetting(bgm, se);
    EXPECT_EQ(bgm, -20.0f);
    EXPECT_EQ(se, -20.0f);
    EXPECT_EQ(prefs.GetInt("LaunchCountForReview", 0), 3);
    EXPECT_EQ(SaveTest::KeysIn(save.Path()).size(), 18u) << "exactly the initial records";
}

TEST_F(SaveDataManagerTest, SoundSettingsDefaultToMinusTwentyDecibels) {
    // Both start at 1, a value that is neither the default nor stored, so an output left unwritten
    // would show.
    float bgm = 1, se = 1;
    store->LoadSoundSetting(bgm, se);
    EXPECT_EQ(bgm, -20.0f);
    EXPECT_EQ(se, -20.0f);
    prefs.SetFloat("SEVolume", -80);
    store->LoadSoundSetting(bgm, se);
    EXPECT_EQ(bgm, -20.0f) << "each missing one on its own";
    EXPECT_EQ(se, -80.0f);
    // A stored 0 must come back as 0, so a missing volume is recognised by its absence and not by
    // its value.
    store->SaveSoundSetting(-3.5f, 0);
    store->LoadSoundSetting(bgm, se);
    EXPECT_EQ(bgm, -3.5f);
    EXPECT_EQ(se, 0.0f);
}

TEST_F(SaveDataManagerTest, CurrentCreatureTypeMapsToItsProduct) {
    struct Case {
        std::optional<std::int32_t> stored;
        std::int32_t product;
        bool asserts;
    };
    // Types 1, 2 and 3 map to products 1, 8 and 9. Anything else, including a missing record,
    // which reads as type 0, gives product 0 and logs a failed assertion without stopping the
    // program.
    for (Case c : {Case{std::nullopt, 0, true}, Case{1, 1, false}, Case{2, 8, false}, Case{3, 9, false},
                   Case{0, 0, true}, Case{4, 0, true}, Case{-1, 0, true}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        save.DeleteFile();
        if (c.stored) store->SaveCurrentCreatureType(*c.stored);
        // A new capture per round keeps an assertion logged for an earlier case from counting for
        // this one.
        TestSupport::LogCapture local;
        EXPECT_EQ(store->LoadCurrentCreatureProductId(), c.product);
        EXPECT_EQ(local.HasContaining("Assertion failed"), c.asserts);
    }
}

TEST_F(SaveDataManagerTest, MissingRecordsReadAsTheirDefaultAndTheExpectedOnesAreLoggedOnce) {
    struct Expected {
        const char* key;
        std::function<std::int32_t()> read;
        std::int32_t fallback;
    };
    const std::vector<Expected> expected{
        {"GameStartTime", [&] { return store->GetGameStartTime(); }, NowUnix},
        {"CleanWaterTime", [&] { return store->GetCleanWaterTime(); }, NowUnix},
        {"SaveTime", [&] { return store->GetSaveTime(); }, NowUnix},
        {"EatFeedNum", [&] { return store->GetEatFeedNum(); }, 0},
        {"DewaterNum", [&] { return store->GetDewaterNum(); }, 0},
        {"Money", [&] { return store->GetMoney(); }, 400},
        {"SatietyPoint", [&] { return store->GetHeartPoint(); }, 0},
        {"SatietyLastRecoverTime", [&] { return store->GetSatietyLastRecoverTime(); }, NowUnix},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(e.read(), e.fallback) << e.key;
        // The second read must return the same fallback without logging again; the count of
        // exactly one matching line below depends on both reads.
        EXPECT_EQ(e.read(), e.fallback) << e.key;
        const std::string line = "save file \"" + save.Path().string() + "\": no record under key \"" + e.key +
                                 "\"; reading it as " + std::to_string(e.fallback);
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const auto& l) { return l.text == line; }),
                  1)
            << line;
    }
    // The log is not checked for these reads. Their defaults are 0, an empty list or an empty
    // optional, depending on the type.
    EXPECT_EQ(store->LoadSaveDataVersion(), 0);
    EXPECT_EQ(store->LoadWatchPointAddedVideoTimes(), 0);
    EXPECT_EQ(store->LoadResettedDailyBonusDateTime(), 0);
    EXPECT_EQ(store->LoadPurchaseProduct(), std::vector<std::int32_t>{});
    EXPECT_EQ(store->LoadCurrentCreatureType(), 0);
    EXPECT_EQ(store->GetJellyfishNum(8), 0);
    EXPECT_EQ(store->LoadCurrentJellyfishDisplyNum(8), 0);
    EXPECT_EQ(store->GetCurrentBGM(), std::nullopt);
    EXPECT_EQ(store->LoadBackgroundIndex(), 0);
    EXPECT_EQ(store->LoadJellyfishAge(1), std::nullopt);
    // The type asked for decides how absence looks: a plain integer gives 0, which cannot be told
    // from a stored 0, while an optional gives nullopt.
    EXPECT_EQ(store->Load<std::int32_t>("Anything"), 0);
    EXPECT_EQ(store->Load<std::optional<std::string>>("Anything"), std::nullopt);
    EXPECT_EQ(store->Load<std::optional<std::vector<std::int32_t>>>("Anything"), std::nullopt);

    // A tap on a save without hearts earns from the default instead of ending the game.
    store->SaveCurrentCreatureType(1);
    // There is no SatietyPoint record yet, so the tap starts from the default 0 and adds the 2
    // owned of type 1's product, giving 2.
    save.SetInt("NumberOfJellyFish1", 2);
    store->SaveIncrementHeart();
    EXPECT_EQ(save.GetInt("SatietyPoint"), 2);
}

TEST_F(SaveDataManagerTest, KeysWithAnIdAndTheGenericOperations) {
    EXPECT_EQ(SaveDataManager::GetJellyfishAgeKey(12), "JellyfishAge12");
    // Month, day and time are padded to two digits in the stored text, while the id in the key is
    // appended as it is.
    store->SaveJellyfishAge(12, engine::DateTime(2023, 1, 2, 3, 4, 5, 0, engine::DateTimeKind::Local));
    EXPECT_EQ(save.GetString("JellyfishAge12"), "2023/01/02 03:04:05");
    store->SaveCurrentJellyfishDisplayNum(8, 2);
    EXPECT_EQ(save.GetInt("DisplayNumberOfJellyFish8"), 2);

    store->Save(SaveDataManager::RecordType_TreasureBoxSpawnTimes, 4);
    // Reading by the literal text pins the key behind the constant; changing it would orphan the
    // counter in existing saves.
    EXPECT_EQ(store->Load<std::int32_t>("TreasureBoxSpawnTimes"), 4);
    store->Save("Note", std::string("hello"));
    EXPECT_EQ(store->Load<std::optional<std::string>>("Note"), "hello");
    store->Save("List", std::vector<std::int32_t>{3, 1});
    EXPECT_EQ(store->Load<std::optional<std::vector<std::int32_t>>>("List"), (std::vector<std::int32_t>{3, 1}));
    store->SaveCurrentBGM("Deep_Sea");
    EXPECT_EQ(store->GetCurrentBGM(), "Deep_Sea");
    store->SaveBackgroundIndex(3);
    EXPECT_EQ(store->LoadBackgroundIndex(), 3);
}

TEST_F(SaveDataManagerTest, WrittenValuesSurviveARestart) {
    store->Initialize();
    store->SaveMoney(1234);
    store->SavePurchaseProduct(7, Category::Background);
    // A second SaveFile on the same path has to find the values in storage, so nothing held only
    // in the store's memory can satisfy these checks.
    engine::SaveFile reopened(save.Path());
    EXPECT_EQ(reopened.GetInt("Money"), 1234);
    EXPECT_EQ(reopened.GetIntList("ItemList"), (std::vector<std::int32_t>{5, 6, 7}));
}

namespace {

// The balance as the database file alone holds it, without what is still only in the WAL.
std::optional<std::int32_t> MoneyInMainFile(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    std::optional<std::int32_t> money;
    // With immutable=1 SQLite assumes the file cannot change and does not look at the WAL, which
    // is what makes uncheckpointed writes invisible here. The parameter takes effect only because
    // SQLITE_OPEN_URI is passed below.
    const std::string uri = "file:" + path.string() + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM records WHERE key = 'Money'", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            money = sqlite3_column_int(st, 0);
        // The statement has to be finalized before the connection closes, or sqlite3_close reports
        // busy and leaves it open. Finalizing a null statement, after a failed prepare, does
        // nothing.
        sqlite3_finalize(st);
    }
    // Runs after a failed open as well, because SQLite usually hands back a handle even then;
    // closing null is harmless.
    sqlite3_close(db);
    return money;
}

}  // namespace

// Writes go to the WAL without a flush; pausing and quitting are when they are synced into the file.
TEST_F(SaveDataManagerTest, PauseAndQuitCheckpointTheWalIntoTheFile) {
    store->Initialize();
    // The first pause moves the initial records into the main file, giving a known 400 to compare
    // the later writes with.
    engine::ComponentTestAccess::OnApplicationPause(*store, true);
    EXPECT_EQ(MoneyInMainFile(save.Path()), 400);
    store->SaveMoney(777);
    EXPECT_EQ(MoneyInMainFile(save.Path()), 400) << "a write waited for a checkpoint";
    // The flag matters: a checkpoint on resume would already bring 777 into the file, and the next
    // check would fail.
    engine::ComponentTestAccess::OnApplicationPause(*store, false);
    EXPECT_EQ(MoneyInMainFile(save.Path()), 400) << "resuming needs no flush";
    engine::ComponentTestAccess::OnApplicationPause(*store, true);
    EXPECT_EQ(MoneyInMainFile(save.Path()), 777);
    store->SaveMoney(778);
    // Quitting has to checkpoint by itself, since 778 was saved after the last pause.
    engine::ComponentTestAccess::OnApplicationQuit(*store);
    EXPECT_EQ(MoneyInMainFile(save.Path()), 778);
}
