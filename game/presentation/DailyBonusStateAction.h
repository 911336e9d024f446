#pragma once
// Opens the daily bonus dialog on the first frame of the game scene when the day is new. It only
// looks: the day starts when the dialog closes.
//
// It decides in its Start, which runs before the bootstrap's (GameScene, a later execution order)
// starts the day's counters in the same frame; the dialog then opens in the first Update.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Aquarium::Domain {
class DailyBonus;
}

namespace Aquarium::Presentation {

class WelcomeBackPresenter;

class DailyBonusStateAction : public engine::Component {
public:
    enum class State : std::int32_t { Init = 0, CheckDailyBonus = 1, ShowDailyBonus = 2, Finish = 3 };

    // Set in the scene.
    engine::Ref<Domain::DailyBonus> _dailyBonus;
    engine::Ref<WelcomeBackPresenter> welcomeBackPresenter;

protected:
    void Start() override;
    /// Throws std::invalid_argument on a state outside the enumeration.
    void Update() override;

public:
    [[nodiscard]] State CurrentState() const { return _state; }
    /// For tests of a corrupted state.
    void SetState(State state) { _state = state; }

private:
    void Step();
    State _state = State::Init;
};

}  // namespace Aquarium::Presentation
