// Reachability for the advert reconnect wait: the override that tests and offline runs rely on.
#include <gtest/gtest.h>

#include "engine/device/Reachability.h"

using engine::NetworkReachability;
using engine::Reachability;

TEST(Reachability, AnOverrideAnswersUntilItsScopeEndsAndScopesNest) {
    engine::Runtime rt;  // the override is set in it
    const NetworkReachability probed = Reachability::Probe();
    EXPECT_EQ(Reachability::Current(), probed);
    {
        engine::ScopedReachability offline(NetworkReachability::NotReachable);
        EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
        {
            engine::ScopedReachability carrier(NetworkReachability::ReachableViaCarrierDataNetwork);
            EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
        }
        EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
        EXPECT_EQ(Reachability::Probe(), probed);  // the probe ignores the override
    }
    EXPECT_EQ(Reachability::Current(), probed);
}
