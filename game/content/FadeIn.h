#pragma once
// A short fade-in of a screen each time it is shown: the object's CanvasGroup goes from clear to
// opaque over `seconds`. Touches are taken at once (opacity plays no part in hit-testing).
#include "engine/core/Component.h"

namespace Aquarium::Content {

class FadeIn : public engine::Component {
public:
    float seconds = 0.15f;

    void OnEnable() override;
    void Update() override;
};

}  // namespace Aquarium::Content
