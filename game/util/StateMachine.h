#pragma once
// States registered under numbers; the machine drives the current one and remembers the one left
// last. A derived machine usually names its numbers with an enumeration and adds a typed
// ChangeState that passes the number on.
//
// Lifetime: the machine keeps each registered state alive (shared ownership) for as long as the
// machine lives. A state that needs its machine holds a plain reference or pointer to it, never a
// shared_ptr, so the two do not keep each other alive.
#include <map>
#include <memory>

#include "game/util/IBaseState.h"
#include "game/util/IStateMachine.h"

namespace Aquarium::Framework {

class StateMachine : public IStateMachine {
public:
    /// The number that stands for no state.
    static constexpr int invalidStateNo = -1;

    /// Registers `state` under `stateNo`. Throws std::invalid_argument if the number is already
    /// registered or `state` is null; nothing is registered then.
    void Add(int stateNo, std::shared_ptr<IBaseState> state);
    /// Leaves the current state (if any, remembering its number as BeforeState) and enters the state
    /// registered under `stateNo`, even when it is the current one. Throws std::out_of_range for an
    /// unregistered number before anything changes: the current state is neither left nor replaced.
    /// May be called from inside a state's OnUpdate.
    void ChangeState(int stateNo);
    /// Calls OnUpdate of the current state once; does nothing while there is no current state.
    void Update();
    /// Number of the current state, or invalidStateNo.
    int GetCurrentState() const { return currentState; }
    /// Number of the state that was left last, or invalidStateNo.
    int BeforeState() const { return beforeState; }

private:
    int currentState = invalidStateNo;
    int beforeState = invalidStateNo;
    std::map<int, std::shared_ptr<IBaseState>> stateList;
};

}  // namespace Aquarium::Framework
