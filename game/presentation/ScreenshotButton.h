#pragma once
// The camera button on the game screen: a press captures the screen and then shares the capture.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace Aquarium::Presentation {

class ScreenshotButton : public engine::Component {
public:
    /// Set in the scene.
    engine::Ref<engine::Button> _button;

protected:
    /// Binds the click handler.
    void Awake() override;

public:
    /// One capture, then one share of it.
    void OnClick();
};

}  // namespace Aquarium::Presentation
