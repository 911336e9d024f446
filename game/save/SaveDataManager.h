#pragma once
// The one store of persistent progress. It keeps nothing in memory: every operation reads or
// writes the save file at once. The two volumes live in the preferences store instead.
// Reads of records that always exist after Initialize (money, start time...) log a missing record
// and yield its value at creation; the others yield their documented default. Balances and
// counters saturate at the int32 bounds instead of wrapping.
//
// A Batch groups the writes of one player action: they land in one commit or not at all, and
// MoneyUpdated / FeedUpdated are raised once, after that commit, so no listener ever reads a
// half-done action.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/reactive/ThreadSafeEvent.h"
#include "engine/storage/SqliteRecordStore.h"
#include "game/save/Category.h"
#include "game/util/SingletonComponent.h"

namespace engine {
class SaveFile;
class Preferences;
}  // namespace engine

namespace Aquarium {

class SaveDataManager : public SingletonComponent<SaveDataManager> {
public:
    static constexpr const char* FullTypeName = "Aquarium.SaveDataManager";
    /// Format version written into fresh save data.
    static constexpr std::int32_t SaveDataVersion = 3;
    /// Id of the first jellyfish, whose birth time is written at creation.
    static constexpr std::int32_t DefaultJellyfishId = 1;

    static inline const std::string RecordType_SatietyPoint = "SatietyPoint";
    static inline const std::string RecordType_SatietyLastRcoveryTime = "SatietyLastRecoverTime";
    static inline const std::string RecordType_ItemList = "ItemList";
    static inline const std::string RecordType_DailyBonusResettedDateTime = "DailyBonusResettedDateTime";
    static inline const std::string RecordType_CurrentCreatureType = "CurrentCreatureType";
    static inline const std::string RecordType_WatchPointAddedVideoTimes = "WatchPointAddedVideoTimes";
    static inline const std::string RecordType_TreasureBoxSpawnTimes = "TreasureBoxSpawnTimes";
    static inline const std::string RecordType_CurrentBGM = "CurrentBGM";

protected:
    /// Takes the save file and the preferences store from the container.
    void Inject(engine::Container& container) override;

public:
    /// For code that builds the store by hand (tools, tests).
    void SetStores(engine::SaveFile& saveFile, engine::Preferences& preferences);

    /// Checks every record the game knows against its type and range, before anything writes to
    /// the file: throws CorruptFileError naming the file and the key when one is unusable, so the
    /// program can stop with the file untouched. Records of unknown keys are left alone.
    static void CheckSaveFile(engine::SaveFile& saveFile);

    /// Writes the initial data into a save file that holds no record (new, 0 bytes or emptied).
    /// A file with records but no "SaveDataVersion" is refused with CorruptFileError naming the
    /// file: it holds progress that fresh data would overwrite.
    void Initialize();
    /// Replaces every record with the initial data, in one commit; listeners hear once, after it.
    void Delete();

    /// The writes of one action; see the top of this file. Batches opened inside an open one join
    /// it: only the outermost commits, and an inner one left uncommitted makes it roll back.
    class Batch {
    public:
        Batch(SaveDataManager& store, std::string what);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Commits (the outermost batch) and then raises the events of what was written. False
        /// when nothing landed: a write or the commit failed (the store has logged and latched it).
        bool Commit();

    private:
        SaveDataManager& _store;
        bool _outer = false;
        bool _done = false;
    };
    /// `auto batch = save.BeginBatch("buying Moon Jelly"); ...; batch.Commit();`
    [[nodiscard]] Batch BeginBatch(std::string what) { return Batch(*this, std::move(what)); }
    /// Whether a Batch is open.
    [[nodiscard]] bool InBatch() const noexcept { return _batchDepth > 0; }
    /// Raised after every write of "Money". Handlers may be added and removed from any thread.
    engine::ThreadSafeEvent MoneyUpdated;
    /// Raised after every write of "EatFeedNum" or "SatietyPoint".
    engine::ThreadSafeEvent FeedUpdated;

    std::int32_t LoadSaveDataVersion();
    void SaveSaveDataVersion(std::int32_t version);

    std::int32_t GetGameStartTime();
    void SaveGameStartTime(std::int32_t gameStartTime);
    std::int32_t GetCleanWaterTime();
    void SaveCleanWaterTime(std::int32_t cleanWaterTime);
    std::int32_t GetSaveTime();
    void SetSaveTime(std::int32_t saveTime);
    std::int32_t GetEatFeedNum();
    void SaveAdditioanlEatFeedNum(std::int32_t additionalEatFeedNum);
    std::int32_t SaveIncrementEatFeedNum();
    std::int32_t GetDewaterNum();
    void SaveDewaterNum(std::int32_t dewaterNum);
    std::int32_t SaveIncrementDewaterNum();
    std::int32_t GetSatietyLastRecoverTime();
    void SaveSatietyLastRecoverTime(std::int32_t lastRecoveryTime);
    std::int32_t LoadWatchPointAddedVideoTimes();
    void SaveWatchPointAddedVideoTimes(std::int32_t times);
    std::int32_t LoadResettedDailyBonusDateTime();
    void SaveResettedDailyBonusDateTime(std::int32_t todayInt);

    std::int32_t GetMoney();
    /// Writes "Money", then raises MoneyUpdated (once the batch commits, inside one).
    void SaveMoney(std::int32_t money);
    /// Adds to the balance, saturating at the int32 bounds; yields the new balance. Every gain
    /// goes through here, never through SaveMoney(GetMoney() + n).
    std::int32_t SaveAddMoney(std::int32_t money);
    /// Subtracts, saturating, without a check: the balance may go below 0, so callers check first.
    void UseMoney(std::int32_t price);
    std::int32_t GetHeartPoint();
    /// Writes "SatietyPoint", then raises FeedUpdated (once the batch commits, inside one).
    void SaveSatietyPoint(std::int32_t point);
    /// Adds hearts, saturating at the int32 bounds.
    void SaveAddHeart(std::int32_t heartPoint);
    /// One heart per owned jellyfish of the current species.
    void SaveIncrementHeart();

    /// The purchase list, empty when missing.
    std::vector<std::int32_t> LoadPurchaseProduct();
    /// Records a purchase: once in the list for tracks, backgrounds and packs; a species instead
    /// gains one jellyfish and shows all it owns (the owned count is written first).
    void SavePurchaseProduct(std::int32_t productId, Category categoryId);
    std::int32_t LoadCurrentCreatureType();
    void SaveCurrentCreatureType(std::int32_t index);
    /// Maps the stored species index 1, 2, 3 to product 1, 8, 9; anything else asserts and yields 0.
    std::int32_t LoadCurrentCreatureProductId();
    std::int32_t GetJellyfishNum(std::int32_t productId);
    std::int32_t LoadCurrentJellyfishDisplyNum(std::int32_t productId);
    void SaveCurrentJellyfishDisplayNum(std::int32_t productId, std::int32_t currentDisplayJellyfishNum);
    std::optional<std::string> GetCurrentBGM();
    void SaveCurrentBGM(const std::string& bgmName);
    std::int32_t LoadBackgroundIndex();
    void SaveBackgroundIndex(std::int32_t index);
    /// Writes the current local date-time as the birth time of jellyfish `jellyfishID`.
    void SaveJellyfishAge(std::int32_t jellyfishID);
    void SaveJellyfishAge(std::int32_t jellyfishID, const engine::DateTime& dateTime);
    std::optional<std::string> LoadJellyfishAge(std::int32_t jellyfishID);
    static std::string GetJellyfishAgeKey(std::int32_t jellyfishID);

    void SaveSoundSetting(float bgmVolume, float seVolume);
    /// Both volumes in decibels, -20 for a missing one.
    void LoadSoundSetting(float& bgmVolume, float& seVolume);

    /// Generic typed write for records without an operation of their own (int32, string, int list).
    void Save(const std::string& key, std::int32_t value);
    void Save(const std::string& key, const std::string& value);
    void Save(const std::string& key, const std::vector<std::int32_t>& value);
    /// Generic typed read: 0 for a missing int32, none for a missing string or list.
    template <class T>
    T Load(const std::string& key);

protected:
    /// Pausing and quitting are when the save file and preferences are synced to disk.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void CreateInitialData();
    void RaiseMoneyUpdated();
    void RaiseFeedUpdated();
    void SaveEatFeedNum(std::int32_t feedNum);
    std::int32_t SaveIncrementJellyfish(std::int32_t productId);
    static std::string GetJellyfishNumberKey(std::int32_t productId);
    static std::string GetJellyfishDisplayNumberKey(std::int32_t productId);
    static std::int32_t NowUnix();
    // A record Initialize always writes: a missing one is logged (once per key) and reads as `fallback`.
    std::int32_t ReadExpected(const std::string& key, std::int32_t fallback);
    void Checkpoint();
    engine::SaveFile& File();
    engine::Preferences& Prefs();

    engine::SaveFile* _saveFile = nullptr;
    engine::Preferences* _preferences = nullptr;
    std::set<std::string> _reportedMissing;
    // The open batch: its transaction, how deep it is nested, and what it wrote.
    std::unique_ptr<engine::SqliteRecordStore::Transaction> _transaction;
    int _batchDepth = 0;
    bool _batchAbandoned = false;
    bool _moneyChanged = false;
    bool _feedChanged = false;
};

template <>
std::int32_t SaveDataManager::Load<std::int32_t>(const std::string& key);
template <>
std::optional<std::string> SaveDataManager::Load<std::optional<std::string>>(const std::string& key);
template <>
std::optional<std::vector<std::int32_t>> SaveDataManager::Load<std::optional<std::vector<std::int32_t>>>(
    const std::string& key);

}  // namespace Aquarium
