/*
 * Turns the saved times and food count into live values by comparing them with the local clock,
 * and writes meals and water changes back. Awake makes the satiety holder and Start loads the
 * saved state into it, so the store has to be set before Start. Water quality and food weight read
 * the reactive properties, while age reads the store on each call. Eat and Dewater therefore save
 * first and then refresh the property from the store.
 */
#include "game/domain/Creature.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/domain/Satiety.h"
#include "game/save/SaveDataManager.h"
#include "game/util/NotPlayingGameTime.h"
#include "game/util/UnixTime.h"

namespace Aquarium::Domain {
namespace {

using Framework::UnixTime;

engine::DateTime LocalNow() { return engine::Clock::Current().Now(); }

std::int32_t NowUnix32() { return static_cast<std::int32_t>(UnixTime::ToUnixTime(LocalNow())); }

// double seconds -> int32 toward zero, saturating rather than overflowing for absurd clocks.
std::int32_t TruncateSeconds(double seconds) {
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined behaviour in C++.
    if (seconds >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (seconds <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(seconds);
}

}  // namespace

void Creature::Inject(engine::Container& container) {
    saveDataManager = SaveDataManager::Instance();
    auto* tracker = container.TryResolve<Framework::NotPlayingGameTime>();
    // The scene may keep the tracker without binding it; it is one component of the scene either way.
    if (!tracker) tracker = engine::Runtime::Current().FindObjectOfType<Framework::NotPlayingGameTime>();
    _notPlayingGameTime = tracker;
}

void Creature::Construct(SaveDataManager& save, Framework::NotPlayingGameTime& notPlayingGameTime) {
    saveDataManager = &save;
    _notPlayingGameTime = &notPlayingGameTime;
}

void Creature::Awake() {
    engine::GameObject* holder = engine::GameObject::Create("Satiety");
    _satiety = holder->AddComponent<Satiety>();
}

void Creature::Start() { Initialize(); }

SaveDataManager& Creature::Save() const {
    if (!saveDataManager) throw std::logic_error("Creature used without a SaveDataManager");
    return *saveDataManager;
}

void Creature::Initialize() {
    // Both properties are filled before the checks below, so water quality and food weight work
    // even when the satiety cannot be set up.
    CleanWaterTime.SetValue(UnixTime::FromUnixTime(Save().GetCleanWaterTime()));
    EatFeedNum.SetValue(Save().GetEatFeedNum());
    if (!_satiety) return;
    if (!_notPlayingGameTime) {
        // Without the tracker the time away is unknown; start from the saved points alone.
        engine::Log::Error("Creature: no NotPlayingGameTime in the scene; the time away is not applied");
        return;
    }
    _satiety->Init(Save().GetHeartPoint(), UnixTime::FromUnixTime(Save().GetSatietyLastRecoverTime()),
                   *_notPlayingGameTime);
}

std::int32_t Creature::GetElapseTime() const {
    const engine::DateTime start = UnixTime::FromUnixTime(Save().GetGameStartTime());
    return TruncateSeconds((LocalNow() - start).TotalSeconds());
}

engine::DateTime Creature::GetCleanWaterTime() const { return UnixTime::FromUnixTime(Save().GetCleanWaterTime()); }

// The division is between integers, so the day changes at exact multiples: 86399 seconds give 0 +
// 1 = 1, and 86400 give 1 + 1 = 2.
float Creature::GetElapseDays() const { return static_cast<float>(GetElapseTime() / 86400 + 1); }

float Creature::GetWeightByEatFeed() const { return static_cast<float>(EatFeedNum.Value()) / 1000.0f; }

float Creature::GetGlowWeight(const engine::DateTime& elapseTime) const {
    const auto seconds = static_cast<double>(UnixTime::ToUnixTime(elapseTime));
    return static_cast<float>(seconds * GlowWeightPerSecond) + GetWeightByEatFeed();
}

// The age travels as a DateTime only to fit GetGlowWeight, which turns it back into seconds. At
// 365 days (31536000 s) with 2000 portions eaten, the sum is 40 + 2 + 100 = 142.
float Creature::GetWeight() const { return GetGlowWeight(UnixTime::FromUnixTime(GetElapseTime())) + InitialWeight; }

float Creature::GetWaterQuality() const {
    const auto s = static_cast<float>((LocalNow() - CleanWaterTime.Value()).TotalSeconds());
    // Only the lower end is clamped. With the default week, 302400 s give 0.5, and the 0.02 limit
    // in IsDead is reached after 592704 s, about 6.9 days.
    if (weekPerSecond < s) return 0.0f;
    return 1.0f - s / weekPerSecond;
}

std::int32_t Creature::GetWaterQualityPercentage() const {
    return static_cast<std::int32_t>(GetWaterQuality() * 100.0f);
}

std::string Creature::GetWaterQualityString() const {
    if (GetWaterQuality() < 0.1f) return "危険";
    if (GetWaterQuality() < 0.3f) return "やや危険";
    if (GetWaterQuality() < 0.8f) return "ふつう";
    return "きれい";
}

float Creature::GetSatiety() const {
    const Satiety* satiety = _satiety.Get();
    if (!satiety || satiety->MaxPoint() <= 0) return 0.0f;
    // Points count hunger, so the ratio is inverted: 25 points of a maximum of 100 read as 0.75.
    return 1.0f - static_cast<float>(satiety->Point()) / static_cast<float>(satiety->MaxPoint());
}

std::int32_t Creature::GetSatietyPercentage() const { return static_cast<std::int32_t>(GetSatiety() * 100.0f); }

bool Creature::IsDead() const {
    if (GetWaterQuality() < DyingWaterQuality) return true;
    // Truncation makes any satiety under 1 % count as death: 0.009 becomes 0. A missing satiety
    // component also reads 0.
    return static_cast<std::int32_t>(GetSatiety() * 100.0f) <= 0;
}

void Creature::Dewater() {
    Save().SaveCleanWaterTime(NowUnix32());
    CleanWaterTime.SetValue(GetCleanWaterTime());
}

void Creature::Eat() {
    // The meal time and count are saved before the satiety check, so a meal is recorded even
    // without a satiety component.
    Save().SaveSatietyLastRecoverTime(NowUnix32());
    Save().SaveAdditioanlEatFeedNum(1);
    EatFeedNum.SetValue(Save().GetEatFeedNum());
    if (!_satiety) return;
    _satiety->UseActionPoint(RecoverSatietyPointPerEat);
    Save().SaveSatietyPoint(_satiety->Point());
}

}  // namespace Aquarium::Domain
