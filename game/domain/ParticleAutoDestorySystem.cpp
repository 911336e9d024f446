/*
 * Start reads the duration once and schedules a delayed Destroy with it, so no per-frame check is
 * needed.
 */
#include "game/domain/ParticleAutoDestorySystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Aquarium::Domain {

void ParticleAutoDestorySystem::Start() {
    if (auto* particles = GetComponent<engine::ParticleSystem>())
        engine::Object::Destroy(&GetGameObject(), particles->Main().duration);
}

}  // namespace Aquarium::Domain
