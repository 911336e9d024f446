#pragma once

namespace Aquarium::Framework {

/// One mode of a StateMachine: entered, updated once per frame while current, then left.
class IBaseState {
public:
    virtual ~IBaseState() = default;
    /// Called when the machine switches to this state.
    virtual void OnEnter() = 0;
    /// Called once per machine Update while this state is current.
    virtual void OnUpdate() = 0;
    /// Called when the machine switches away from this state (also when re-entering it).
    virtual void OnLeave() = 0;
};

}  // namespace Aquarium::Framework
