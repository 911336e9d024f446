#pragma once
#include "game/util/IBaseState.h"

namespace Aquarium::Framework {

/// A state whose three steps do nothing; concrete states override only what they need.
class BaseState : public IBaseState {
public:
    void OnEnter() override {}
    void OnUpdate() override {}
    void OnLeave() override {}
};

}  // namespace Aquarium::Framework
