/*
 * Answers from an installed override first and otherwise takes a fresh look at the system: the
 * browser's online flag in a web build, the list of network interfaces elsewhere. Nothing is
 * cached, so each Current() without an override probes again.
 */
#include "engine/device/Reachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace engine {

NetworkReachability Reachability::Current() {
    if (auto forced = InstalledValue<std::optional<NetworkReachability>>::Get()) return *forced;
    return Probe();
}

NetworkReachability Reachability::Probe() {
#ifdef __EMSCRIPTEN__
    // A page sees no interfaces; the browser says whether it is online.
    // clang-format off
    const int online = EM_ASM_INT({ return (typeof navigator != 'undefined' && !navigator.onLine) ? 0 : 1; });
    // clang-format on
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An interface can be listed without an address, and then there is no family to read.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        const bool running = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        // The list has one entry per address, so only an IPv4 or IPv6 entry counts, and the first
        // match ends the loop.
        up = running && !(i->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#endif
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) {
    InstalledValue<std::optional<NetworkReachability>>::Exchange(value);
}

}  // namespace engine
