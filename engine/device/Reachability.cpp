#include "engine/device/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {

NetworkReachability Reachability::Current() {
    if (auto forced = InstalledValue<std::optional<NetworkReachability>>::Get()) return *forced;
    return Probe();
}

NetworkReachability Reachability::Probe() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        const bool running = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        up = running && !(i->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) {
    InstalledValue<std::optional<NetworkReachability>>::Exchange(value);
}

}  // namespace engine
