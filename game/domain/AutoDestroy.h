#pragma once
// Removes its object DestroyTime seconds of game time after it starts (short-lived effects).
#include "engine/core/Component.h"

namespace Aquarium::Domain {

class AutoDestroy : public engine::Component {
public:
    /// Seconds from start to removal (set in the template).
    float DestroyTime = 1.0f;

protected:
    void Start() override;
};

}  // namespace Aquarium::Domain
