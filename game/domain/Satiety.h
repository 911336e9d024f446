#pragma once
// The jellyfish's hunger as a pool of points, like an action-point pool: one point more for every
// 30 seconds away from the game, up to maxPoint, and eating uses points. More points = hungrier.
// The time away is applied once, in Init; the points do not rise while the game runs. Nothing here
// touches the save store: Creature saves the points after eating.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/reactive/Subject.h"

namespace Aquarium::Framework {
class NotPlayingGameTime;
}

namespace Aquarium::Domain {

class Satiety : public engine::Component {
public:
    /// Seconds per point of recovery.
    static constexpr std::int32_t recoveryUnitSeconds = 30;

    /// Start values, then the catch-up for the time away that `notPlayingGameTime` reports.
    void Init(std::int32_t point, engine::DateTime lastRecoveryTime, Framework::NotPlayingGameTime& notPlayingGameTime);
    /// Uses points; false (and 0 points) when usePoint is at least the current points.
    bool UseActionPoint(std::int32_t usePoint);
    /// Sets the points to maxPoint.
    void RecoveryAllPoint();
    /// Time to the next point as "mm:ss"; "00:00" when the pool is full.
    [[nodiscard]] std::string GetRestRecoveryTimeLabel() const;
    /// Points as a fraction of maxPoint: 1 when full or above, 0 when empty.
    [[nodiscard]] float ActionPointRatio() const;

    /// The current points.
    [[nodiscard]] std::int32_t Point() const { return point.Value(); }
    /// Delivers the current points at once, then every change.
    [[nodiscard]] engine::Subscription SubscribePoint(std::function<void(const std::int32_t&)> observer) {
        return point.Subscribe(std::move(observer));
    }
    /// Upper limit of the recovery: 0 before Init, then 100.
    [[nodiscard]] std::int32_t MaxPoint() const { return maxPoint; }
    /// When the recovery last added a point (local time).
    [[nodiscard]] engine::DateTime LastRecoveryTime() const { return lastRecoveryTime; }
    /// Seconds to the next point as of the last catch-up.
    [[nodiscard]] double RestRecoveryTime() const { return restRecoveryTime; }

    /// The catch-up for `totalSeconds` away: one point per full 30 seconds beyond the first 30,
    /// while below maxPoint.
    void UpdateActionPointStatusByTotalSeconds(std::int32_t totalSeconds);

private:
    engine::ReactiveProperty<std::int32_t> point{0};
    std::int32_t maxPoint = 0;
    engine::DateTime lastRecoveryTime;
    double restRecoveryTime = 0.0;
};

}  // namespace Aquarium::Domain
