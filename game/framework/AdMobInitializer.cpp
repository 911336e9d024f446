#include "game/framework/AdMobInitializer.h"

#include "engine/ads/AdNetworks.h"
#include "engine/core/Log.h"

namespace Aquarium::Framework {

void AdMobInitializer::Initialize() {
    engine::Log::Info("AdMobInitializer.Initialize");
    // The outcome is not examined: each advert reports its own load failures.
    engine::ads::AdNetworks::Current().AdMob().Initialize([](const engine::ads::InitializationStatus&) {});
}

}  // namespace Aquarium::Framework
