/*
 * Start hands the whole lifetime to one delayed Destroy, so no per-frame countdown is kept.
 */
#include "game/domain/FeedActor.h"

#include "engine/core/GameObject.h"

namespace Aquarium::Domain {

void FeedActor::Start() { engine::Object::Destroy(&GetGameObject(), destroyTime); }

}  // namespace Aquarium::Domain
