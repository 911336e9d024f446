#pragma once
// Soft edges for a scroll view: a band in the panel's colour over the top and the bottom of the
// viewport, each shown only while content lies beyond that edge, so a card leaving the view fades
// out instead of being cut through.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class ScrollRect;
}  // namespace engine

namespace Aquarium::Content {

class ScrollEdgeFade : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::Image> top;
    engine::Ref<engine::Image> bottom;

    /// Adds the two bands (`height` reference units, in `color`) as the last children of the viewport.
    static ScrollEdgeFade* AddTo(engine::GameObject* viewport, engine::ScrollRect* scroll, glm::vec4 color,
                                 float height = 28.0f);

protected:
    void LateUpdate() override;
};

}  // namespace Aquarium::Content
