#include "engine/device/AndroidBridge.h"

#include "engine/device/DesktopAndroidBridge.h"

namespace engine {
namespace {

using InstalledBridge = InstalledValue<std::shared_ptr<AndroidBridge>>;

}  // namespace

AndroidBridge& AndroidBridge::Current() {
    // The bridge is kept alive by the runtime's service until it is replaced.
    if (std::shared_ptr<AndroidBridge> bridge = InstalledBridge::Get()) return *bridge;
    static DesktopAndroidBridge desktop;  // stateless: one serves every runtime
    return desktop;
}

void AndroidBridge::SetCurrent(std::shared_ptr<AndroidBridge> bridge) {
    InstalledBridge::Exchange(bridge ? std::move(bridge) : std::make_shared<DesktopAndroidBridge>());
}

unsigned AndroidBridge::Generation() { return InstalledBridge::Generation(); }

ScopedAndroidBridge::ScopedAndroidBridge(std::shared_ptr<AndroidBridge> bridge)
    : ScopedService(bridge ? std::move(bridge) : std::make_shared<DesktopAndroidBridge>()) {}

}  // namespace engine
