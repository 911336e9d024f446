#pragma once
// A short fade-in of a screen each time it is shown: the object's CanvasGroup goes from clear to
// opaque over `seconds`. Touches are taken at once (opacity plays no part in hit-testing). Once
// opaque it leaves the group's opacity alone, so other fades (the appreciation mode's) still work.
#include "engine/core/Component.h"

namespace Aquarium::Content {

class FadeIn : public engine::Component {
public:
    float seconds = 0.15f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool _fading = false;
};

}  // namespace Aquarium::Content
