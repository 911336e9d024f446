#pragma once
// Drops a portion of food under the finger when a touch begins on the water (not on UI), one
// portion per touch, 10 units in front of the camera. Each portion removes itself (FeedActor).
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Template;
}

namespace Aquarium::Domain {

class FeedSpawner : public engine::Component {
public:
    /// Depth in front of the camera at which food is created.
    static constexpr float FeedPositionZ = 10.0f;

    /// Template of one portion of food (it carries a FeedActor), set in the scene.
    std::shared_ptr<const engine::Template> feedPrefab;

    /// Creates one portion at `spawnPosition` (world space) with the template's own rotation.
    void SpawnFeed(const glm::vec3& spawnPosition);

protected:
    /// Drops one portion in the frame in which the first touch begins off the UI: under the finger,
    /// FeedPositionZ in front of the main camera, with a light haptic impact. Only the first
    /// touch's phase counts, so further fingers drop nothing.
    void Update() override;

public:
    /// Screen point of the last drop: pixels, z = FeedPositionZ.
    [[nodiscard]] const glm::vec3& TapPosition() const { return tapPosition; }

private:
    glm::vec3 tapPosition{0.0f};
};

}  // namespace Aquarium::Domain
