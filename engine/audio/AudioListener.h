#pragma once
// The ears of a scene. The mix is not positional, so a listener carries no settings; the sound
// manager looks for an enabled one and adds one when there is none, as game scenes expect.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    /// True when some enabled listener sits on an active object of the loaded scenes.
    static bool AnyActive();
};

}  // namespace engine
