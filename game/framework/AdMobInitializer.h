#pragma once
// Starts the first advert network once per process, before the first scene. No advert is asked
// for here; the banner, interstitial and rewarded components do that when they start.
namespace Aquarium::Framework {

class AdMobInitializer {
public:
    static void Initialize();
};

}  // namespace Aquarium::Framework
