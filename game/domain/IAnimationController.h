#pragma once
// What a jellyfish needs of its animation controller: a cross-fade into a named state. The
// component that animates a jellyfish (its swimming pulse) implements this next to
// engine::Component, so JellyfishController finds it on its own object with GetComponent.
#include <string_view>

namespace Aquarium::Domain {

class IAnimationController {
public:
    virtual ~IAnimationController() = default;
    /// Moves to state `stateName` of `layer` over `transitionDuration` seconds, starting the state
    /// at `normalizedTimeOffset` (0..1) of its cycle.
    virtual void CrossFade(std::string_view stateName, float transitionDuration, int layer,
                           float normalizedTimeOffset) = 0;
};

}  // namespace Aquarium::Domain
