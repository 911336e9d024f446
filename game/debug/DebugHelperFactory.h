#pragma once
// Editor aid: an empty component that marks where the DebugHelper factory is set up in a scene.
#include "engine/core/Component.h"

namespace Aquarium::Debug {

class DebugHelperFactory : public engine::Component {};

}  // namespace Aquarium::Debug
