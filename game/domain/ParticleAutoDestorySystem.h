#pragma once
// Removes its object once the particle system on it has run for its main duration (short-lived
// particle effects). Without a particle system it does nothing.
#include "engine/core/Component.h"

namespace Aquarium::Domain {

class ParticleAutoDestorySystem : public engine::Component {
protected:
    void Start() override;
};

}  // namespace Aquarium::Domain
