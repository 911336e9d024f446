#pragma once
// Calls a component's lifecycle hook directly, for the few tests that pin what one hook does on
// its own (a throw reaching its caller, a flush on pause). Everything else drives hooks through
// the runtime: Step, activation, SetApplicationPaused, Shutdown.
#include "engine/core/Component.h"

namespace engine {

struct ComponentTestAccess {
    static void Update(Component& c) { c.Update(); }
    static void OnApplicationPause(Component& c, bool paused) { c.OnApplicationPause(paused); }
    static void OnApplicationQuit(Component& c) { c.OnApplicationQuit(); }
};

}  // namespace engine
