#pragma once
// Whether the internet can be reached, in the platform's three answers. On the desktop the answer
// is "over a local network" while a network interface other than loopback is up with an address,
// and "not reachable" otherwise; it says nothing about whether a server answers. Tests and runs
// without a network set an override, which belongs to the running engine (see ScopedService.h).
// Current() is safe from any thread; setting the override is for the main loop.
#include <optional>

#include "engine/core/ScopedService.h"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    /// The override when one is set, else what the system reports now.
    static NetworkReachability Current();
    /// What the system reports, ignoring any override.
    static NetworkReachability Probe();
    /// Makes Current() answer `value` until cleared with nullopt (in the live runtime).
    static void SetOverride(std::optional<NetworkReachability> value);
};

/// Sets an override for its lifetime and puts the previous one back afterwards.
using ScopedReachability = ScopedService<std::optional<NetworkReachability>>;

}  // namespace engine
