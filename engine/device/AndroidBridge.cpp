/*
 * Holds the one installed bridge and a counter that goes up with each installation. A scoped guard
 * shares ownership of the previous bridge and reinstalls it when destroyed, which bumps the
 * counter again, so nested guards must end in reverse order.
 */
#include "engine/device/AndroidBridge.h"

#include "engine/device/DesktopAndroidBridge.h"

namespace engine {
namespace {

struct Installed {
    std::shared_ptr<AndroidBridge> bridge = std::make_shared<DesktopAndroidBridge>();
    unsigned generation = 1;
};

Installed& State() {
    static Installed state;
    return state;
}

// The installed bridge, as a shared handle (ScopedAndroidBridge keeps the previous one alive).
std::shared_ptr<AndroidBridge> InstalledBridge() { return State().bridge; }

}  // namespace

// The reference does not own the bridge, so do not keep it across a SetCurrent, which may destroy
// the object.
AndroidBridge& AndroidBridge::Current() { return *State().bridge; }

void AndroidBridge::SetCurrent(std::shared_ptr<AndroidBridge> bridge) {
    Installed& s = State();
    s.bridge = bridge ? std::move(bridge) : std::make_shared<DesktopAndroidBridge>();
    ++s.generation;
}

unsigned AndroidBridge::Generation() { return State().generation; }

ScopedAndroidBridge::ScopedAndroidBridge(std::shared_ptr<AndroidBridge> bridge) : _previous(InstalledBridge()) {
    AndroidBridge::SetCurrent(std::move(bridge));
}

ScopedAndroidBridge::~ScopedAndroidBridge() { AndroidBridge::SetCurrent(std::move(_previous)); }

}  // namespace engine
