#pragma once

namespace Aquarium::Framework {

/// Marker for objects that are state machines.
class IStateMachine {
public:
    virtual ~IStateMachine() = default;
};

}  // namespace Aquarium::Framework
