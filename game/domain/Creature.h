#pragma once
// The life in the tank as a whole. From three saved moments (game start, last water change, last
// meal) and the eaten-food counter it derives the day count, the weight, the water quality and,
// through the Satiety it owns, the satiety. Every derived value is computed on each call from the
// clock and the store, so it moves on without any timer.
//
// Warning: the satiety points and the heart balance are one saved record; Eat overwrites the
// hearts with the satiety points.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/reactive/Subject.h"

namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Framework {
class NotPlayingGameTime;
}

namespace Aquarium::Domain {

class Satiety;

class Creature : public engine::Component {
public:
    /// Weight at the game start with no food eaten.
    static constexpr float InitialWeight = 100.0f;
    /// Water quality below which the creature counts as dying.
    static constexpr float DyingWaterQuality = 0.02f;
    /// Weight units gained per second of age (40 per 365 days).
    static constexpr double GlowWeightPerSecond = 1.2683916793505835e-6;

    /// Length in seconds of the water-quality decay (seven days).
    float weekPerSecond = 604800.0f;
    /// Satiety points used by one portion of food.
    std::int32_t RecoverSatietyPointPerEat = 5;

    /// Local time of the last water change, as loaded from the store.
    engine::ReactiveProperty<engine::DateTime> CleanWaterTime;
    /// Portions eaten since the game was first started.
    engine::ReactiveProperty<std::int32_t> EatFeedNum{0};

protected:
    void Inject(engine::Container& container) override;

public:
    /// For scenes and tests that wire by hand (before the component starts).
    void Construct(SaveDataManager& saveDataManager, Framework::NotPlayingGameTime& notPlayingGameTime);

protected:
    /// Makes the "Satiety" object that holds this creature's satiety.
    void Awake() override;
    /// Loads the saved state and applies the time away to the satiety.
    void Start() override;

public:
    /// The satiety component; nullptr before Awake or once its object is gone.
    [[nodiscard]] Satiety* GetSatietyComponent() const { return _satiety.Get(); }

    /// One portion is eaten: saves the meal time and the count, uses satiety points, saves them.
    void Eat();
    /// The water is changed now.
    void Dewater();

    /// 100 + eaten / 1000 + age in seconds * GlowWeightPerSecond.
    [[nodiscard]] float GetWeight() const;
    /// Weight gained from age and food; the age in seconds arrives encoded as UnixTime of it.
    [[nodiscard]] float GetGlowWeight(const engine::DateTime& elapseTime) const;
    /// Weight gained from food: 0.001 per portion.
    [[nodiscard]] float GetWeightByEatFeed() const;
    /// Day count, 1 during the first 86400 seconds; a whole number.
    [[nodiscard]] float GetElapseDays() const;
    /// 1 = clean, falling linearly to 0 over weekPerSecond; above 1 for a change in the future.
    [[nodiscard]] float GetWaterQuality() const;
    /// The water quality in percent, truncated.
    [[nodiscard]] std::int32_t GetWaterQualityPercentage() const;
    /// "危険" below 0.1, "やや危険" below 0.3, "ふつう" below 0.8, else "きれい".
    [[nodiscard]] std::string GetWaterQualityString() const;
    /// 1 - points / maxPoint; 0 when there is no satiety or its maxPoint is not positive.
    [[nodiscard]] float GetSatiety() const;
    /// The satiety in percent, truncated.
    [[nodiscard]] std::int32_t GetSatietyPercentage() const;
    /// True when the water quality is below DyingWaterQuality or the satiety reads 0 %.
    [[nodiscard]] bool IsDead() const;

private:
    void Initialize();
    std::int32_t GetElapseTime() const;
    engine::DateTime GetCleanWaterTime() const;
    SaveDataManager& Save() const;

    engine::Ref<SaveDataManager> saveDataManager;
    engine::Ref<Framework::NotPlayingGameTime> _notPlayingGameTime;
    engine::Ref<Satiety> _satiety;
};

}  // namespace Aquarium::Domain
