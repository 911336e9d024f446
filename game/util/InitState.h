#pragma once
#include "game/util/BaseState.h"

namespace Aquarium::Framework {

/// A ready-made state that does nothing, for a machine's idle or starting mode.
class InitState final : public BaseState {};

}  // namespace Aquarium::Framework
