/*
 * Schedules its object's destruction once, reading DestroyTime at Start.
 */
#include "game/domain/AutoDestroy.h"

#include "engine/core/GameObject.h"

namespace Aquarium::Domain {

void AutoDestroy::Start() { engine::Object::Destroy(&GetGameObject(), DestroyTime); }

}  // namespace Aquarium::Domain
