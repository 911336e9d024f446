/*
 * Turns the start of a touch into one food object. Update filters the input through TouchManager,
 * converts the screen point to world space with the main camera and passes it to SpawnFeed, which
 * instantiates the template.
 */
#include "game/domain/FeedSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "game/domain/TouchManager.h"
#include "game/framework/HapticFeedback.h"

namespace Aquarium::Domain {

void FeedSpawner::Update() {
    if (engine::Input::TouchCount() == 0) return;
    TouchManager* touch = TouchManager::Instance();
    if (!touch || touch->IsTouchCaptured() || touch->GetTouch() != TouchInfo::Began) return;

    const glm::vec2 pointer = engine::Input::MousePosition();
    // The z value is the depth that ScreenToWorldPoint projects to, so the portion lands 10 units
    // ahead of the camera.
    tapPosition = glm::vec3(pointer.x, pointer.y, FeedPositionZ);
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error("FeedSpawner: no main camera to place the food");
        return;
    }
    SpawnFeed(camera->ScreenToWorldPoint(tapPosition));
    Velmar::HapticFeedback::PlaytHapticImpact(Velmar::HapticFeedback::ImpactFeedback::Light);
}

void FeedSpawner::SpawnFeed(const glm::vec3& spawnPosition) {
    if (!feedPrefab) {
        engine::Log::Error("FeedSpawner: no food template is set");
        return;
    }
    // Only the position is set, which leaves the template's rotation as it is.
    if (engine::GameObject* feed = feedPrefab->Instantiate()) feed->GetTransform().SetPosition(spawnPosition);
}

}  // namespace Aquarium::Domain
