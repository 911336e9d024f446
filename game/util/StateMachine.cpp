#include "game/util/StateMachine.h"

#include <stdexcept>
#include <string>

namespace Aquarium::Framework {

void StateMachine::Add(int stateNo, std::shared_ptr<IBaseState> state) {
    if (!state) throw std::invalid_argument("StateMachine::Add: state " + std::to_string(stateNo) + " is null");
    if (!stateList.emplace(stateNo, std::move(state)).second) {
        throw std::invalid_argument("StateMachine::Add: state " + std::to_string(stateNo) + " is already registered");
    }
}

void StateMachine::ChangeState(int stateNo) {
    // Look the target up first: a bad number must not leave the machine half switched.
    const auto next = stateList.find(stateNo);
    if (next == stateList.end()) {
        throw std::out_of_range("StateMachine::ChangeState: state " + std::to_string(stateNo) + " is not registered");
    }
    // Hold the states locally: a state's callback may switch the machine again.
    const std::shared_ptr<IBaseState> entering = next->second;
    if (currentState != invalidStateNo) {
        beforeState = currentState;
        const std::shared_ptr<IBaseState> leaving = stateList.at(currentState);
        leaving->OnLeave();
    }
    currentState = stateNo;
    entering->OnEnter();
}

void StateMachine::Update() {
    if (currentState == invalidStateNo) return;
    // Every current number was registered by ChangeState, and states are never removed.
    const std::shared_ptr<IBaseState> state = stateList.at(currentState);
    state->OnUpdate();
}

}  // namespace Aquarium::Framework
