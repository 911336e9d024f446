#pragma once
// One portion of food. It is scenery: nothing seeks or eats it, and it removes its own object a
// fixed time after its first frame, whatever happens to it meanwhile.
#include "engine/core/Component.h"

namespace Aquarium::Domain {

class FeedActor : public engine::Component {
public:
    /// Lifetime of a portion in seconds of game time.
    static constexpr float destroyTime = 60.0f;

protected:
    /// Schedules the removal of this portion's object destroyTime seconds from now.
    void Start() override;
};

}  // namespace Aquarium::Domain
