/*
 * Projects the anchor's centre and a second point on its rim to the screen, and turns the two into
 * the position and size of a UI rect. OnEnable and a frame callback run the same placement, which
 * works everything out afresh on each call.
 */
#include "game/content/WorldAnchoredHitArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Aquarium::Content {

void WorldAnchoredHitArea::Awake() {
    Own(engine::Runtime::Current().AddFrameCallback(
        engine::FramePhase::Input,
        [this] {
            if (IsActiveAndEnabled()) Place();
        },
        engine::EventSystem::DispatchOrder - 1));
}

void WorldAnchoredHitArea::Place() {
    engine::RectTransform& rect = engine::RectTransform::Of(GetGameObject());
    // With both anchors at the parent's zero corner and the pivot in the middle, the anchored
    // position below is the rect's centre measured from that corner.
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.5f, 0.5f});
    engine::GameObject* target = anchor.Get();
    engine::Camera* camera = engine::Camera::Main();
    const glm::vec3 centre = target ? target->GetTransform().Position() : glm::vec3(0.0f);
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(centre) : glm::vec3(0.0f);
    if (!target || !camera || screen.z <= camera->NearClipPlane()) {
        rect.SetSizeDelta({0.0f, 0.0f});  // nothing to cover: catch no touch at all
        return;
    }
    const glm::vec3 rim = camera->WorldToScreenPoint(centre + camera->GetTransform().Up() * (worldSize * 0.5f));
    // With the centre at y 300, the rim at y 340 and a canvas scale of 2, the radius is 40 pixels
    // and the side 2 * 40 / 2 = 40 canvas units.
    const float radiusPixels = std::abs(rim.y - screen.y);
    // The floor keeps the divisions below from dividing by zero.
    const float scale = std::max(rect.CanvasScale(), 1e-6f);
    rect.SetAnchoredPosition(glm::vec2(screen) / scale);
    rect.SetSizeDelta(glm::vec2(2.0f * radiusPixels / scale));
}

}  // namespace Aquarium::Content
