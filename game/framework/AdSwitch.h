#pragma once
// The testers' switch that keeps the second advert network from showing anything. The debug
// manager sets it (from its options panel); the advert code reads it, without reaching up into
// the debug layer. A service of the running engine, so a fresh runtime starts with adverts on.
#include "engine/core/Runtime.h"

namespace Aquarium::Framework {

class AdSwitch {
public:
    /// True while adverts are switched off; false when no runtime is alive.
    static bool Off() {
        auto* s = engine::Runtime::CurrentService<AdSwitch>();
        return s && s->_off;
    }
    /// Switches adverts off or back on for the live runtime (ignored when none is alive).
    static void SetOff(bool off) {
        if (auto* s = engine::Runtime::CurrentService<AdSwitch>()) s->_off = off;
    }

private:
    bool _off = false;
};

}  // namespace Aquarium::Framework
