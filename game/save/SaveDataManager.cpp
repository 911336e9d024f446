#include "game/save/SaveDataManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/util/GameConstants.h"
#include "game/util/UnixTime.h"

namespace Aquarium {
namespace {

const std::string RecordType_SaveDataVersion = "SaveDataVersion";
const std::string RecordType_GameStartTime = "GameStartTime";
const std::string RecordType_SaveTime = "SaveTime";
const std::string RecordType_CleanWaterTime = "CleanWaterTime";
const std::string RecordType_EatFeedNum = "EatFeedNum";
const std::string RecordType_DewaterNum = "DewaterNum";
const std::string RecordType_Money = "Money";
const std::string RecordType_NumberOfJellyFish = "NumberOfJellyFish";
const std::string RecordType_DisplayNumberOfJellyFish = "DisplayNumberOfJellyFish";
const std::string RecordType_CurrentBackground = "CurrentBackground";
const std::string RecordType_JellyfishAge = "JellyfishAge";
const std::string RecordType_BGMVolume = "BGMVolume";
const std::string RecordType_SEVolume = "SEVolume";

constexpr std::int32_t ProductId_Jellyfish = 1;
constexpr std::int32_t ProductId_DefaultBGM = 5;
constexpr std::int32_t ProductId_DefaultBackground = 6;

}  // namespace

void SaveDataManager::Inject(engine::Container& container) {
    SetStores(container.Resolve<engine::SaveFile>(), container.Resolve<engine::Preferences>());
}

void SaveDataManager::SetStores(engine::SaveFile& saveFile, engine::Preferences& preferences) {
    _saveFile = &saveFile;
    _preferences = &preferences;
}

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

void SaveDataManager::Initialize() {
    if (!File().HasKey(RecordType_SaveDataVersion)) CreateInitialData();
}

void SaveDataManager::Delete() {
    File().DeleteFile();
    CreateInitialData();
}

void SaveDataManager::CreateInitialData() {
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
    SavePurchaseProduct(ProductId_Jellyfish, Category::Jellyfish);
    SavePurchaseProduct(ProductId_DefaultBGM, Category::BGM);
    SavePurchaseProduct(ProductId_DefaultBackground, Category::Background);
    SaveResettedDailyBonusDateTime(0);
    SaveWatchPointAddedVideoTimes(0);
    File().SetInt(GetJellyfishNumberKey(ProductId_Jellyfish), 1);
    File().SetInt(GetJellyfishDisplayNumberKey(ProductId_Jellyfish), 1);
    SaveBackgroundIndex(1);
    SaveSoundSetting(Sound::DefaultVolume, Sound::DefaultVolume);
    SaveCurrentBGM(GameConstants::InitialBGMName);
    // Written last: its presence is what tells Initialize that the save data exist, so a first
    // start killed half-way through is written again in full on the next start.
    SaveSaveDataVersion(SaveDataVersion);
}

std::int32_t SaveDataManager::LoadSaveDataVersion() { return File().GetInt(RecordType_SaveDataVersion, 0); }
void SaveDataManager::SaveSaveDataVersion(std::int32_t v) { File().SetInt(RecordType_SaveDataVersion, v); }

std::int32_t SaveDataManager::GetGameStartTime() { return File().GetInt(RecordType_GameStartTime); }
void SaveDataManager::SaveGameStartTime(std::int32_t t) { File().SetInt(RecordType_GameStartTime, t); }
std::int32_t SaveDataManager::GetCleanWaterTime() { return File().GetInt(RecordType_CleanWaterTime); }
void SaveDataManager::SaveCleanWaterTime(std::int32_t t) { File().SetInt(RecordType_CleanWaterTime, t); }
std::int32_t SaveDataManager::GetSaveTime() { return File().GetInt(RecordType_SaveTime); }
void SaveDataManager::SetSaveTime(std::int32_t t) { File().SetInt(RecordType_SaveTime, t); }

std::int32_t SaveDataManager::GetEatFeedNum() { return File().GetInt(RecordType_EatFeedNum); }

void SaveDataManager::SaveEatFeedNum(std::int32_t feedNum) {
    File().SetInt(RecordType_EatFeedNum, feedNum);
    engine::Log::Info("<color=blue>SaveEatFeedNum feedNum=" + std::to_string(feedNum) + "</color>");
    FeedUpdated.Raise();
}

void SaveDataManager::SaveAdditioanlEatFeedNum(std::int32_t n) { SaveEatFeedNum(GetEatFeedNum() + n); }

std::int32_t SaveDataManager::SaveIncrementEatFeedNum() {
    std::int32_t next = GetEatFeedNum() + 1;
    SaveEatFeedNum(next);
    return next;
}

std::int32_t SaveDataManager::GetDewaterNum() { return File().GetInt(RecordType_DewaterNum); }
void SaveDataManager::SaveDewaterNum(std::int32_t n) { File().SetInt(RecordType_DewaterNum, n); }

std::int32_t SaveDataManager::SaveIncrementDewaterNum() {
    std::int32_t next = GetDewaterNum() + 1;
    SaveDewaterNum(next);
    return next;
}

std::int32_t SaveDataManager::GetSatietyLastRecoverTime() { return File().GetInt(RecordType_SatietyLastRcoveryTime); }
void SaveDataManager::SaveSatietyLastRecoverTime(std::int32_t t) { File().SetInt(RecordType_SatietyLastRcoveryTime, t); }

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

std::int32_t SaveDataManager::GetMoney() { return File().GetInt(RecordType_Money); }

void SaveDataManager::SaveMoney(std::int32_t money) {
    File().SetInt(RecordType_Money, money);
    MoneyUpdated.Raise();
}

std::int32_t SaveDataManager::SaveAddMoney(std::int32_t money) {
    // Plain int32 arithmetic, as stored; wrap instead of undefined behaviour on overflow.
    auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(money) + static_cast<std::uint32_t>(GetMoney()));
    SaveMoney(next);
    return next;
}

void SaveDataManager::UseMoney(std::int32_t price) {
    SaveMoney(static_cast<std::int32_t>(static_cast<std::uint32_t>(GetMoney()) - static_cast<std::uint32_t>(price)));
}

std::int32_t SaveDataManager::GetHeartPoint() { return File().GetInt(RecordType_SatietyPoint); }

void SaveDataManager::SaveSatietyPoint(std::int32_t point) {
    File().SetInt(RecordType_SatietyPoint, point);
    FeedUpdated.Raise();
}

void SaveDataManager::SaveAddHeart(std::int32_t heartPoint) { SaveSatietyPoint(heartPoint + GetHeartPoint()); }

void SaveDataManager::SaveIncrementHeart() {
    SaveSatietyPoint(GetHeartPoint() + GetJellyfishNum(LoadCurrentCreatureProductId()));
}

std::vector<std::int32_t> SaveDataManager::LoadPurchaseProduct() { return File().GetIntList(RecordType_ItemList, {}); }

void SaveDataManager::SavePurchaseProduct(std::int32_t productId, Category categoryId) {
    std::vector<std::int32_t> list = LoadPurchaseProduct();
    if (std::find(list.begin(), list.end(), productId) == list.end()) list.push_back(productId);
    if (categoryId != Category::Jellyfish) {
        File().SetIntList(RecordType_ItemList, list);
        return;
    }
    SaveIncrementJellyfish(productId);
}

std::int32_t SaveDataManager::SaveIncrementJellyfish(std::int32_t productId) {
    std::int32_t n = GetJellyfishNum(productId);
    File().SetInt(GetJellyfishDisplayNumberKey(productId), n + 1);
    File().SetInt(GetJellyfishNumberKey(productId), n + 1);
    return n;
}

std::int32_t SaveDataManager::LoadCurrentCreatureType() { return File().GetInt(RecordType_CurrentCreatureType, 0); }
void SaveDataManager::SaveCurrentCreatureType(std::int32_t index) { File().SetInt(RecordType_CurrentCreatureType, index); }

std::int32_t SaveDataManager::LoadCurrentCreatureProductId() {
    switch (LoadCurrentCreatureType()) {
        case 1: return 1;
        case 2: return 8;
        case 3: return 9;
        default:
            ENGINE_ASSERT(false, "CurrentCreatureType is not 1, 2 or 3");
            return 0;
    }
}

std::int32_t SaveDataManager::GetJellyfishNum(std::int32_t productId) {
    return File().GetInt(GetJellyfishNumberKey(productId), 0);
}
std::int32_t SaveDataManager::LoadCurrentJellyfishDisplyNum(std::int32_t productId) {
    return File().GetInt(GetJellyfishDisplayNumberKey(productId), 0);
}
void SaveDataManager::SaveCurrentJellyfishDisplayNum(std::int32_t productId, std::int32_t n) {
    File().SetInt(GetJellyfishDisplayNumberKey(productId), n);
}

std::optional<std::string> SaveDataManager::GetCurrentBGM() { return Load<std::optional<std::string>>(RecordType_CurrentBGM); }
void SaveDataManager::SaveCurrentBGM(const std::string& name) { File().SetString(RecordType_CurrentBGM, name); }
std::int32_t SaveDataManager::LoadBackgroundIndex() { return File().GetInt(RecordType_CurrentBackground, 0); }
void SaveDataManager::SaveBackgroundIndex(std::int32_t index) { File().SetInt(RecordType_CurrentBackground, index); }

void SaveDataManager::SaveJellyfishAge(std::int32_t id) { SaveJellyfishAge(id, engine::Clock::Current().Now()); }

void SaveDataManager::SaveJellyfishAge(std::int32_t id, const engine::DateTime& dateTime) {
    File().SetString(GetJellyfishAgeKey(id), dateTime.ToString());
}

std::optional<std::string> SaveDataManager::LoadJellyfishAge(std::int32_t id) {
    return Load<std::optional<std::string>>(GetJellyfishAgeKey(id));
}

std::string SaveDataManager::GetJellyfishAgeKey(std::int32_t id) { return RecordType_JellyfishAge + std::to_string(id); }
std::string SaveDataManager::GetJellyfishNumberKey(std::int32_t id) { return RecordType_NumberOfJellyFish + std::to_string(id); }
std::string SaveDataManager::GetJellyfishDisplayNumberKey(std::int32_t id) {
    return RecordType_DisplayNumberOfJellyFish + std::to_string(id);
}

void SaveDataManager::SaveSoundSetting(float bgmVolume, float seVolume) {
    Prefs().SetFloat(RecordType_BGMVolume, bgmVolume);
    Prefs().SetFloat(RecordType_SEVolume, seVolume);
}

void SaveDataManager::LoadSoundSetting(float& bgmVolume, float& seVolume) {
    bgmVolume = Prefs().GetFloat(RecordType_BGMVolume, Sound::DefaultVolume);
    seVolume = Prefs().GetFloat(RecordType_SEVolume, Sound::DefaultVolume);
}

void SaveDataManager::Save(const std::string& key, std::int32_t value) { File().SetInt(key, value); }
void SaveDataManager::Save(const std::string& key, const std::string& value) { File().SetString(key, value); }
void SaveDataManager::Save(const std::string& key, const std::vector<std::int32_t>& value) { File().SetIntList(key, value); }

template <>
std::int32_t SaveDataManager::Load<std::int32_t>(const std::string& key) {
    return File().GetInt(key, 0);
}

template <>
std::optional<std::string> SaveDataManager::Load<std::optional<std::string>>(const std::string& key) {
    if (!File().HasKey(key)) return std::nullopt;
    return File().GetString(key);
}

template <>
std::optional<std::vector<std::int32_t>> SaveDataManager::Load<std::optional<std::vector<std::int32_t>>>(
    const std::string& key) {
    if (!File().HasKey(key)) return std::nullopt;
    return File().GetIntList(key);
}

}  // namespace Aquarium
