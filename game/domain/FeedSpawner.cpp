#include "game/domain/FeedSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace Aquarium::Domain {

void FeedSpawner::SpawnFeed(const glm::vec3& spawnPosition) {
    if (!feedPrefab) {
        engine::Log::Error("FeedSpawner: no food template is set");
        return;
    }
    if (engine::GameObject* feed = feedPrefab->Instantiate()) feed->GetTransform().SetPosition(spawnPosition);
}

}  // namespace Aquarium::Domain
