/*
 * Describes the host system by joining the kernel name and release that uname reports.
 */
#include "engine/device/DesktopAndroidBridge.h"

#include <sys/utsname.h>

namespace engine {

std::string DesktopAndroidBridge::OperatingSystem() const {
    utsname info{};
    if (uname(&info) != 0) return "Unknown";
    return std::string(info.sysname) + " " + info.release;
}

}  // namespace engine
