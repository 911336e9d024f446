/*
 * Keeps the player's progress in the save file and the volumes in the preferences, and tells
 * listeners when money or feed figures change. CheckSaveFile vets a file; Initialize writes the
 * first records when it holds none. The getters and Save methods then work record by record
 * through File() and Prefs(), which throw until SetStores has run. Batch groups writes into one
 * commit: while one is open, change events are just flagged, and the outermost Commit raises them
 * after the data land. A file with damaged or unversioned records is refused, not overwritten.
 */
#include "game/save/SaveDataManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/StorageError.h"
#include "game/util/GameConstants.h"
#include "game/util/UnixTime.h"

namespace Aquarium {
namespace {

// These names are the keys in stored files, so changing one cuts players off from the record they
// already have.
const std::string RecordType_SaveDataVersion = "SaveDataVersion";
const std::string RecordType_GameStartTime = "GameStartTime";
const std::string RecordType_SaveTime = "SaveTime";
const std::string RecordType_CleanWaterTime = "CleanWaterTime";
const std::string RecordType_EatFeedNum = "EatFeedNum";
const std::string RecordType_DewaterNum = "DewaterNum";
const std::string RecordType_Money = "Money";
// This key and the next, like JellyfishAge, are completed by an id: product 8 is counted under
// NumberOfJellyFish8.
const std::string RecordType_NumberOfJellyFish = "NumberOfJellyFish";
const std::string RecordType_DisplayNumberOfJellyFish = "DisplayNumberOfJellyFish";
const std::string RecordType_CurrentBackground = "CurrentBackground";
const std::string RecordType_JellyfishAge = "JellyfishAge";
// The two volumes live in the preferences, not in the save file, so CheckSaveFile does not look at
// them and the key loop in Delete does not reach them; CreateInitialData writes them anew.
const std::string RecordType_BGMVolume = "BGMVolume";
const std::string RecordType_SEVolume = "SEVolume";

// The goods CreateInitialData grants at a first start or a reset. The ids end up in save files, so
// they must keep their meaning.
constexpr std::int32_t ProductId_Jellyfish = 1;
constexpr std::int32_t ProductId_DefaultBGM = 5;
constexpr std::int32_t ProductId_DefaultBackground = 6;

// Sums of balances and counters stop at the int32 bounds: a wrap would turn a fortune into a debt.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // Added in 64 bits, where two int32 values cannot overflow: 2,147,483,000 + 1,000 gives
    // 2,147,484,000, which is cut to 2,147,483,647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b) {
    // The lowest int32 has no positive counterpart, so negating it would overflow. The highest
    // value takes its place, and for a balance of 0 or more the clamped result is the same.
    return SaturatingAdd(a,
                         b == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -b);
}

// What every record the game knows must hold. Keys ending in an id (a product or jellyfish number)
// match by prefix followed by decimal digits.
enum class RecordKind { Int, String, IntList };
// min and max are inclusive and count for Int records alone; the other kinds are just read to see
// that they can be.
struct RecordRule {
    std::string_view key;
    bool withId;
    RecordKind kind;
    std::int64_t min = std::numeric_limits<std::int32_t>::min();
    std::int64_t max = std::numeric_limits<std::int32_t>::max();
};

constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
// RuleFor returns the first match, and a key without a rule is not checked for type or range. The
// keys are spelled out again here, so a record renamed above needs the same change in this table.
const RecordRule RecordRules[] = {
    {"SaveDataVersion", false, RecordKind::Int},
    {"GameStartTime", false, RecordKind::Int, 0, Int32Max},
    {"SaveTime", false, RecordKind::Int, 0, Int32Max},
    {"CleanWaterTime", false, RecordKind::Int, 0, Int32Max},
    {"SatietyLastRecoverTime", false, RecordKind::Int, 0, Int32Max},
    {"EatFeedNum", false, RecordKind::Int, 0, Int32Max},
    {"DewaterNum", false, RecordKind::Int, 0, Int32Max},
    // Balances: the game never stores a debt, so a negative one is a damaged or edited file.
    {"Money", false, RecordKind::Int, 0, Int32Max},
    {"SatietyPoint", false, RecordKind::Int, 0, Int32Max},
    {"ItemList", false, RecordKind::IntList},
    {"DailyBonusResettedDateTime", false, RecordKind::Int, 0, Int32Max},
    {"CurrentCreatureType", false, RecordKind::Int, 1, 3},
    {"WatchPointAddedVideoTimes", false, RecordKind::Int, 0, Int32Max},
    {"TreasureBoxSpawnTimes", false, RecordKind::Int, 0, Int32Max},
    // Owned and shown counts: a negative one reads as 0 instead (see GetJellyfishNum).
    {"NumberOfJellyFish", true, RecordKind::Int},
    {"DisplayNumberOfJellyFish", true, RecordKind::Int},
    {"CurrentBGM", false, RecordKind::String},
    {"CurrentBackground", false, RecordKind::Int, 0, Int32Max},
    {"JellyfishAge", true, RecordKind::String},
};

const RecordRule* RuleFor(std::string_view key) {
    for (const RecordRule& rule : RecordRules) {
        if (!rule.withId) {
            if (key == rule.key) return &rule;
            continue;
        }
        // At least one digit must follow the prefix: NumberOfJellyFish12 matches, while
        // NumberOfJellyFish alone does not. DisplayNumberOfJellyFish1 begins differently, so it
        // finds its own rule and not the shorter one.
        if (key.size() <= rule.key.size() || key.substr(0, rule.key.size()) != rule.key) continue;
        const std::string_view id = key.substr(rule.key.size());
        if (std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) return &rule;
    }
    // No rule means an unknown key, which CheckSaveFile passes over.
    return nullptr;
}

// `detail` names the file and the key already.
[[noreturn]] void RefuseRecord(const engine::SaveFile& file, const std::string& key, const std::string& detail) {
    throw engine::CorruptFileError(file.Path(), key, detail + "; it was left untouched. Move it away to start afresh.");
}

// Records without the version are progress of a file we cannot place (a hand edit, a tool):
// writing fresh data over them would lose it without a word.
[[noreturn]] void RefuseUnversioned(const engine::SaveFile& file, std::size_t records) {
    RefuseRecord(file, RecordType_SaveDataVersion,
                 "save file \"" + file.Path().string() + "\": key \"" + RecordType_SaveDataVersion +
                     "\" is missing from a file that holds " + std::to_string(records) + " other records");
}

// A volume the mixer can use, or the default with a warning: a bad setting holds no progress, so
// it is no reason to stop the game.
float ReadVolume(engine::Preferences& prefs, const std::string& key) {
    // Two cases lead to the default: a value that can be read but is infinite or not a number, and
    // a StorageError thrown by the read itself.
    try {
        const float volume = prefs.GetFloat(key, Sound::DefaultVolume);
        if (std::isfinite(volume)) return volume;
        engine::Log::Warning("preferences file \"" + prefs.Path().string() + "\": \"" + key +
                             "\" is not a finite number; using " + std::to_string(Sound::DefaultVolume));
    } catch (const engine::StorageError& e) {
        engine::Log::Warning(std::string(e.what()) + "; using " + std::to_string(Sound::DefaultVolume));
    }
    return Sound::DefaultVolume;
}

}  // namespace

// Writes nothing and throws at the first known record that is damaged, of the wrong type or out of
// range. A file without records passes, since Initialize can fill it.
void SaveDataManager::CheckSaveFile(engine::SaveFile& file) {
    const std::vector<std::string> keys = file.Keys();
    if (!keys.empty() && std::find(keys.begin(), keys.end(), RecordType_SaveDataVersion) == keys.end())
        RefuseUnversioned(file, keys.size());
    for (const std::string& key : keys) {
        const RecordRule* rule = RuleFor(key);
        if (!rule) continue;
        // Stays empty for strings and lists, which skips the range test below.
        std::optional<std::int32_t> number;
        try {
            switch (rule->kind) {
                case RecordKind::Int:
                    number = file.GetInt(key);
                    break;
                case RecordKind::String:
                    (void)file.GetString(key);
                    break;
                case RecordKind::IntList:
                    (void)file.GetIntList(key);
                    break;
            }
        } catch (const engine::CorruptFileError& e) {
            // An error about this very key gets the added advice of RefuseRecord; one about
            // anything else is passed on unchanged.
            if (e.Key() == key) RefuseRecord(file, key, e.what());
            throw;  // the file itself, already worded for the fatal path
        } catch (const engine::StorageError& e) {
            RefuseRecord(file, key, e.what());  // a wrong type
        }
        // Outside the handlers above, which would word the refusal a second time.
        if (number && (*number < rule->min || *number > rule->max)) {
            // A Money of -5 ends here, for example, since its rule allows 0 to 2,147,483,647.
            RefuseRecord(file, key,
                         "save file \"" + file.Path().string() + "\": key \"" + key + "\" holds " +
                             std::to_string(*number) + ", outside " + std::to_string(rule->min) + " to " +
                             std::to_string(rule->max));
        }
    }
}

void SaveDataManager::Inject(engine::Container& container) {
    SetStores(container.Resolve<engine::SaveFile>(), container.Resolve<engine::Preferences>());
}

// Keeps pointers to the stores and does not own them, so both must outlive their use here.
void SaveDataManager::SetStores(engine::SaveFile& saveFile, engine::Preferences& preferences) {
    _saveFile = &saveFile;
    _preferences = &preferences;
}

// Throws instead of handing out null: a call before SetStores is a mistake in the start-up order,
// not a state for callers to handle.
engine::SaveFile& SaveDataManager::File() {
    if (!_saveFile) throw std::logic_error("SaveDataManager used before its save file was injected");
    return *_saveFile;
}

engine::Preferences& SaveDataManager::Prefs() {
    if (!_preferences) throw std::logic_error("SaveDataManager used before its preferences were injected");
    return *_preferences;
}

std::int32_t SaveDataManager::NowUnix() {
    return static_cast<std::int32_t>(Framework::UnixTime::ToUnixTime(engine::Clock::Current().UtcNow()));
}

// Reads a record that a complete save file holds. If it is absent, the fallback is returned but
// not stored. The warning comes once per key, because insert reports true just the first time.
std::int32_t SaveDataManager::ReadExpected(const std::string& key, std::int32_t fallback) {
    if (auto value = File().TryGetInt(key)) return *value;
    if (_reportedMissing.insert(key).second) {
        engine::Log::Warning("save file \"" + File().Path().string() + "\": no record under key \"" + key +
                             "\"; reading it as " + std::to_string(fallback));
    }
    return fallback;
}

void SaveDataManager::Checkpoint() {
    // Tests the pointers instead of calling File() and Prefs(), which would throw if the game
    // pauses or quits before the stores are set.
    if (_saveFile) _saveFile->Checkpoint();
    if (_preferences) _preferences->Checkpoint();
}

void SaveDataManager::OnApplicationPause(bool paused) {
    // On mobile systems a paused app can be ended without a quit notification, so the pause is the
    // time to write.
    if (paused) Checkpoint();
}

void SaveDataManager::OnApplicationQuit() {
    SingletonComponent<SaveDataManager>::OnApplicationQuit();
    Checkpoint();
}

// Leaves a file that has a version record as it is, whatever the number. Records without a version
// are refused; an empty or absent file gets the initial data.
void SaveDataManager::Initialize() {
    if (File().HasKey(RecordType_SaveDataVersion)) return;
    if (const std::vector<std::string> keys = File().Keys(); !keys.empty()) RefuseUnversioned(File(), keys.size());
    if (std::filesystem::exists(File().Path()))
        engine::Log::Info("save file \"" + File().Path().string() + "\" holds no records; writing the initial data");
    CreateInitialData();
}

void SaveDataManager::Delete() {
    // Every record goes and the initial ones come in the same commit: a kill part-way leaves the
    // old progress whole, and the listeners first hear of it once the new data are complete.
    Batch batch(*this, "the reset save data");
    // Takes the keys from the file itself, so records this class has no name for go too.
    for (const std::string& key : File().Keys()) File().DeleteKey(key);
    // The new data may report a missing record afresh.
    _reportedMissing.clear();
    CreateInitialData();
    batch.Commit();
}

// Just the outermost batch starts a transaction and clears the flags; an inner one raises the
// depth and joins the transaction already open.
SaveDataManager::Batch::Batch(SaveDataManager& store, std::string what) : _store(store) {
    _outer = _store._batchDepth == 0;
    ++_store._batchDepth;
    if (!_outer) return;
    _store._batchAbandoned = false;
    _store._moneyChanged = false;
    _store._feedChanged = false;
    _store._transaction = _store.File().BeginHeldTransaction(std::move(what));
}

SaveDataManager::Batch::~Batch() {
    --_store._batchDepth;
    // An inner batch left without Commit spoils the whole: its writes share the one transaction,
    // so the outermost Commit then refuses.
    if (!_done) _store._batchAbandoned = true;
    if (!_outer) return;
    // Left without a commit (an exception, an early return): the transaction rolls back and
    // nobody is told of writes that never landed.
    _store._transaction.reset();
    _store._moneyChanged = false;
    _store._feedChanged = false;
}

// Works once per batch; a second call returns false. For an inner batch true means just that no
// batch was abandoned so far, and its writes still wait for the outermost one. There, true means
// the data have landed.
bool SaveDataManager::Batch::Commit() {
    if (_done) return false;
    _done = true;
    if (!_outer) return !_store._batchAbandoned;
    const bool landed = !_store._batchAbandoned && _store._transaction && _store._transaction->Commit();
    // Releases the transaction before any listener runs; after an abandoned inner batch this is
    // also what drops the writes.
    _store._transaction.reset();
    // Both flags are taken and cleared before the result is looked at, so a failed commit leaves
    // none behind. Several money changes in one batch raise a single event.
    const bool money = std::exchange(_store._moneyChanged, false);
    const bool feed = std::exchange(_store._feedChanged, false);
    if (!landed) return false;
    if (money) _store.MoneyUpdated.Raise();
    if (feed) _store.FeedUpdated.Raise();
    return true;
}

// Outside a batch listeners hear at once; inside one, the flag holds the event back until the
// outermost Commit has succeeded.
void SaveDataManager::RaiseMoneyUpdated() {
    if (_batchDepth > 0)
        _moneyChanged = true;
    else
        MoneyUpdated.Raise();
}

// Serves both the eaten feed and the satiety points, held back inside a batch in the same way as
// the money event.
void SaveDataManager::RaiseFeedUpdated() {
    if (_batchDepth > 0)
        _feedChanged = true;
    else
        FeedUpdated.Raise();
}

void SaveDataManager::CreateInitialData() {
    // One commit per file: a first start costs no flush per record, and one killed half-way leaves
    // no record at all, so the next start writes them again in full.
    // Inside a batch (a reset) they join it and its listeners hear once, after its commit.
    std::unique_ptr<engine::SaveFile::Transaction> saveBatch;
    // Stays null inside a batch, so the commit of the save records is left to that batch.
    if (!InBatch()) saveBatch = File().BeginHeldTransaction("the initial records");
    auto prefsBatch = Prefs().BeginTransaction("the initial volumes");
    // One reading of the clock serves the start, water, save and recovery times, so they begin
    // equal.
    const std::int32_t now = NowUnix();
    SaveGameStartTime(now);
    SaveCleanWaterTime(now);
    SaveEatFeedNum(0);
    SaveDewaterNum(0);
    SaveMoney(GameConstants::InitialMoney);
    SetSaveTime(now);
    SaveSatietyPoint(0);
    SaveSatietyLastRecoverTime(now);
    SaveCurrentCreatureType(1);
    SaveJellyfishAge(DefaultJellyfishId);
    // The jellyfish raises its two counts, while the music and the background join the item list.
    SavePurchaseProduct(ProductId_Jellyfish, Category::Jellyfish);
    SavePurchaseProduct(ProductId_DefaultBGM, Category::BGM);
    SavePurchaseProduct(ProductId_DefaultBackground, Category::Background);
    SaveResettedDailyBonusDateTime(0);
    SaveWatchPointAddedVideoTimes(0);
    // Sets both counts to 1 outright, whatever the increment through SavePurchaseProduct arrived
    // at.
    File().SetInt(GetJellyfishNumberKey(ProductId_Jellyfish), 1);
    File().SetInt(GetJellyfishDisplayNumberKey(ProductId_Jellyfish), 1);
    SaveBackgroundIndex(1);
    SaveSoundSetting(Sound::DefaultVolume, Sound::DefaultVolume);
    SaveCurrentBGM(GameConstants::InitialBGMName);
    // Written last: its presence is what tells Initialize that the save data exist.
    SaveSaveDataVersion(SaveDataVersion);
    // The preferences first: a start killed between the two commits only writes them again.
    prefsBatch.Commit();
    if (saveBatch) saveBatch->Commit();
}

std::int32_t SaveDataManager::LoadSaveDataVersion() { return File().GetInt(RecordType_SaveDataVersion, 0); }
void SaveDataManager::SaveSaveDataVersion(std::int32_t v) { File().SetInt(RecordType_SaveDataVersion, v); }

// A missing time record reads as now, so the time passed since then comes out as about 0.
std::int32_t SaveDataManager::GetGameStartTime() { return ReadExpected(RecordType_GameStartTime, NowUnix()); }
void SaveDataManager::SaveGameStartTime(std::int32_t t) { File().SetInt(RecordType_GameStartTime, t); }
std::int32_t SaveDataManager::GetCleanWaterTime() { return ReadExpected(RecordType_CleanWaterTime, NowUnix()); }
void SaveDataManager::SaveCleanWaterTime(std::int32_t t) { File().SetInt(RecordType_CleanWaterTime, t); }
std::int32_t SaveDataManager::GetSaveTime() { return ReadExpected(RecordType_SaveTime, NowUnix()); }
void SaveDataManager::SetSaveTime(std::int32_t t) { File().SetInt(RecordType_SaveTime, t); }

std::int32_t SaveDataManager::GetEatFeedNum() { return ReadExpected(RecordType_EatFeedNum, 0); }

void SaveDataManager::SaveEatFeedNum(std::int32_t feedNum) {
    File().SetInt(RecordType_EatFeedNum, feedNum);
    engine::Log::Info("<color=blue>SaveEatFeedNum feedNum=" + std::to_string(feedNum) + "</color>");
    RaiseFeedUpdated();
}

void SaveDataManager::SaveAdditioanlEatFeedNum(std::int32_t n) { SaveEatFeedNum(SaturatingAdd(GetEatFeedNum(), n)); }

// Returns the new count, which stays at 2,147,483,647 once it gets there.
std::int32_t SaveDataManager::SaveIncrementEatFeedNum() {
    std::int32_t next = SaturatingAdd(GetEatFeedNum(), 1);
    SaveEatFeedNum(next);
    return next;
}

std::int32_t SaveDataManager::GetDewaterNum() { return ReadExpected(RecordType_DewaterNum, 0); }
void SaveDataManager::SaveDewaterNum(std::int32_t n) { File().SetInt(RecordType_DewaterNum, n); }

std::int32_t SaveDataManager::SaveIncrementDewaterNum() {
    std::int32_t next = SaturatingAdd(GetDewaterNum(), 1);
    SaveDewaterNum(next);
    return next;
}

std::int32_t SaveDataManager::GetSatietyLastRecoverTime() {
    return ReadExpected(RecordType_SatietyLastRcoveryTime, NowUnix());
}
void SaveDataManager::SaveSatietyLastRecoverTime(std::int32_t t) {
    File().SetInt(RecordType_SatietyLastRcoveryTime, t);
}

// Zero is an ordinary answer here and for the daily bonus date below, so neither goes through
// ReadExpected and its warning.
std::int32_t SaveDataManager::LoadWatchPointAddedVideoTimes() {
    return File().GetInt(RecordType_WatchPointAddedVideoTimes, 0);
}
void SaveDataManager::SaveWatchPointAddedVideoTimes(std::int32_t n) {
    File().SetInt(RecordType_WatchPointAddedVideoTimes, n);
}
std::int32_t SaveDataManager::LoadResettedDailyBonusDateTime() {
    return File().GetInt(RecordType_DailyBonusResettedDateTime, 0);
}
void SaveDataManager::SaveResettedDailyBonusDateTime(std::int32_t day) {
    File().SetInt(RecordType_DailyBonusResettedDateTime, day);
}

// Without a record the player has the initial balance, but it is not stored until the next
// SaveMoney.
std::int32_t SaveDataManager::GetMoney() { return ReadExpected(RecordType_Money, GameConstants::InitialMoney); }

void SaveDataManager::SaveMoney(std::int32_t money) {
    File().SetInt(RecordType_Money, money);
    RaiseMoneyUpdated();
}

std::int32_t SaveDataManager::SaveAddMoney(std::int32_t money) {
    const std::int32_t next = SaturatingAdd(GetMoney(), money);
    SaveMoney(next);
    return next;
}

// Does not compare price and balance, so the caller must do it first: 100 less a price of 150
// would store -50, a value CheckSaveFile refuses.
void SaveDataManager::UseMoney(std::int32_t price) { SaveMoney(SaturatingSubtract(GetMoney(), price)); }

std::int32_t SaveDataManager::GetHeartPoint() { return ReadExpected(RecordType_SatietyPoint, 0); }

void SaveDataManager::SaveSatietyPoint(std::int32_t point) {
    // Said only once it is in the file: the line is what a player's report (or a test) can trust.
    if (File().SetInt(RecordType_SatietyPoint, point))
        engine::Log::Info("SaveSatietyPoint point=" + std::to_string(point));
    RaiseFeedUpdated();
}

void SaveDataManager::SaveAddHeart(std::int32_t heartPoint) {
    SaveSatietyPoint(SaturatingAdd(GetHeartPoint(), heartPoint));
}

// Adds as many points as the player owns of the current creature: 10 points and 3 creatures give
// 13. The owned count is used, not the displayed one.
void SaveDataManager::SaveIncrementHeart() {
    SaveSatietyPoint(SaturatingAdd(GetHeartPoint(), GetJellyfishNum(LoadCurrentCreatureProductId())));
}

std::vector<std::int32_t> SaveDataManager::LoadPurchaseProduct() { return File().GetIntList(RecordType_ItemList, {}); }

// Jellyfish can be bought repeatedly, so they are kept as counts and the stored item list stays
// unchanged. Other goods enter the list once; buying one again stores the same list.
void SaveDataManager::SavePurchaseProduct(std::int32_t productId, Category categoryId) {
    std::vector<std::int32_t> list = LoadPurchaseProduct();
    if (std::find(list.begin(), list.end(), productId) == list.end()) list.push_back(productId);
    if (categoryId != Category::Jellyfish) {
        File().SetIntList(RecordType_ItemList, list);
        return;
    }
    SaveIncrementJellyfish(productId);
}

// Returns the count from before the increment, unlike SaveIncrementDewaterNum. The displayed count
// is set to the new owned count: 4 owned and 2 shown become 5 and 5, and the result is 4.
std::int32_t SaveDataManager::SaveIncrementJellyfish(std::int32_t productId) {
    std::int32_t n = GetJellyfishNum(productId);
    const std::int32_t next = SaturatingAdd(n, 1);
    // Owned before shown: whatever lands of the two, the tank never shows more than is owned.
    File().SetInt(GetJellyfishNumberKey(productId), next);
    File().SetInt(GetJellyfishDisplayNumberKey(productId), next);
    return n;
}

std::int32_t SaveDataManager::LoadCurrentCreatureType() { return File().GetInt(RecordType_CurrentCreatureType, 0); }
void SaveDataManager::SaveCurrentCreatureType(std::int32_t index) {
    File().SetInt(RecordType_CurrentCreatureType, index);
}

// Maps creature type 1, 2 or 3 to its product id. An absent record reads as type 0 and ends in the
// default branch.
std::int32_t SaveDataManager::LoadCurrentCreatureProductId() {
    switch (LoadCurrentCreatureType()) {
        case 1:
            return 1;
        case 2:
            return 8;
        case 3:
            return 9;
        default:
            ENGINE_ASSERT(false, "CurrentCreatureType is not 1, 2 or 3");
            // Where the assertion does not stop the program, callers get product 0, whose count
            // reads as 0 unless a record for it exists.
            return 0;
    }
}

// A negative count owns nothing: read as one it would make every tap cost hearts.
std::int32_t SaveDataManager::GetJellyfishNum(std::int32_t productId) {
    return std::max(0, File().GetInt(GetJellyfishNumberKey(productId), 0));
}
// Floored at 0 like the owned count, but not compared with it.
std::int32_t SaveDataManager::LoadCurrentJellyfishDisplyNum(std::int32_t productId) {
    return std::max(0, File().GetInt(GetJellyfishDisplayNumberKey(productId), 0));
}
// Stores n as given; keeping it between 0 and the owned count is up to the caller.
void SaveDataManager::SaveCurrentJellyfishDisplayNum(std::int32_t productId, std::int32_t n) {
    File().SetInt(GetJellyfishDisplayNumberKey(productId), n);
}

// An absent record gives nullopt, which a caller can tell from a stored empty name.
std::optional<std::string> SaveDataManager::GetCurrentBGM() {
    return Load<std::optional<std::string>>(RecordType_CurrentBGM);
}
void SaveDataManager::SaveCurrentBGM(const std::string& name) { File().SetString(RecordType_CurrentBGM, name); }
std::int32_t SaveDataManager::LoadBackgroundIndex() { return File().GetInt(RecordType_CurrentBackground, 0); }
void SaveDataManager::SaveBackgroundIndex(std::int32_t index) { File().SetInt(RecordType_CurrentBackground, index); }

// Stamps the creature with the clock's Now(), whereas NowUnix takes UtcNow(), so the two kinds of
// time must not be mixed.
void SaveDataManager::SaveJellyfishAge(std::int32_t id) { SaveJellyfishAge(id, engine::Clock::Current().Now()); }

void SaveDataManager::SaveJellyfishAge(std::int32_t id, const engine::DateTime& dateTime) {
    File().SetString(GetJellyfishAgeKey(id), dateTime.ToString());
}

// Gives back the stored text unparsed, in the form DateTime::ToString wrote it.
std::optional<std::string> SaveDataManager::LoadJellyfishAge(std::int32_t id) {
    return Load<std::optional<std::string>>(GetJellyfishAgeKey(id));
}

// The three key builders append the plain decimal id. RuleFor expects this form, so a separator
// added here would leave the records unchecked.
std::string SaveDataManager::GetJellyfishAgeKey(std::int32_t id) {
    return RecordType_JellyfishAge + std::to_string(id);
}
std::string SaveDataManager::GetJellyfishNumberKey(std::int32_t id) {
    return RecordType_NumberOfJellyFish + std::to_string(id);
}
std::string SaveDataManager::GetJellyfishDisplayNumberKey(std::int32_t id) {
    return RecordType_DisplayNumberOfJellyFish + std::to_string(id);
}

// Stores the volumes as given; a value that is not finite is replaced later, when LoadSoundSetting
// reads it.
void SaveDataManager::SaveSoundSetting(float bgmVolume, float seVolume) {
    Prefs().SetFloat(RecordType_BGMVolume, bgmVolume);
    Prefs().SetFloat(RecordType_SEVolume, seVolume);
}

// The two are read separately, so a bad one falls back to the default without touching the other.
void SaveDataManager::LoadSoundSetting(float& bgmVolume, float& seVolume) {
    bgmVolume = ReadVolume(Prefs(), RecordType_BGMVolume);
    seVolume = ReadVolume(Prefs(), RecordType_SEVolume);
}

// These generic saves write straight to the file and raise no event: money stored this way would
// not reach the MoneyUpdated listeners.
void SaveDataManager::Save(const std::string& key, std::int32_t value) { File().SetInt(key, value); }
void SaveDataManager::Save(const std::string& key, const std::string& value) { File().SetString(key, value); }
void SaveDataManager::Save(const std::string& key, const std::vector<std::int32_t>& value) {
    File().SetIntList(key, value);
}

// A missing record and a stored 0 look the same through this one; the optional forms below keep
// them apart.
template <>
std::int32_t SaveDataManager::Load<std::int32_t>(const std::string& key) {
    return File().GetInt(key, 0);
}

// Asks for the key first, so that absence becomes nullopt and GetString runs just for a record
// that exists.
template <>
std::optional<std::string> SaveDataManager::Load<std::optional<std::string>>(const std::string& key) {
    if (!File().HasKey(key)) return std::nullopt;
    return File().GetString(key);
}

// Gives nullopt for a missing list, whereas LoadPurchaseProduct reads a missing one as empty.
template <>
std::optional<std::vector<std::int32_t>> SaveDataManager::Load<std::optional<std::vector<std::int32_t>>>(
    const std::string& key) {
    if (!File().HasKey(key)) return std::nullopt;
    return File().GetIntList(key);
}

}  // namespace Aquarium
