#include "game/presentation/DailyBonusStateAction.h"

#include <stdexcept>
#include <string>

#include "game/domain/DailyBonus.h"
#include "game/presentation/WelcomeBackPresenter.h"
#include "game/util/GameConstants.h"

namespace Aquarium::Presentation {

void DailyBonusStateAction::Start() {
    _state = State::CheckDailyBonus;
    Step();  // the check, before the bootstrap's Start resets the day
}

void DailyBonusStateAction::Update() { Step(); }

void DailyBonusStateAction::Step() {
    switch (_state) {
        case State::Init:
        case State::Finish:
            return;
        case State::CheckDailyBonus:
            _state = _dailyBonus && _dailyBonus->ShouldResetDailyBonus() ? State::ShowDailyBonus : State::Finish;
            // The dialog will start the day when it closes; until then the day stays new, so a
            // bonus not collected is offered again on the next start.
            if (_state == State::ShowDailyBonus && welcomeBackPresenter) _dailyBonus->HoldDayForBonus();
            return;
        case State::ShowDailyBonus:
            if (WelcomeBackPresenter* dialog = welcomeBackPresenter.Get()) {
                dialog->Enable();
                dialog->Initialize(GameConstants::LoginBonusAdditionalMoney);
            }
            _state = State::Finish;
            return;
    }
    throw std::invalid_argument("DailyBonusStateAction: unknown state " + std::to_string(static_cast<int>(_state)));
}

}  // namespace Aquarium::Presentation
