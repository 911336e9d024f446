#pragma once
// Editor aid: holds the version text widget of a debug view; it does nothing in the running game.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Aquarium::Debug {

class DebugView : public engine::Component {
public:
    engine::Ref<engine::Text> VersionText;
};

}  // namespace Aquarium::Debug
