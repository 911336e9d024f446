#pragma once
// Scrolls the water's caustics texture: every physics step the main texture offset of its
// renderer's material becomes (game time x horizontal speed, game time x vertical speed). The
// offset is absolute, so stopping and restarting jumps to the current time's offset. A material
// with a second texture has that one's offset moved the same way at speeds of its own.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Renderer;
}

namespace Aquarium::Domain {

class ScrollUV_Caustics : public engine::Component {
public:
    float horizontalScrollSpeed = 0.25f;
    float verticalScrollSpeed = 0.25f;
    float secondHorizontalScrollSpeed = 0.0f;
    float secondVerticalScrollSpeed = 0.0f;

    /// Toggles the scrolling (a scene trigger may be bound to it).
    void DoActivateTrigger() { scroll = !scroll; }
    [[nodiscard]] bool Scrolling() const { return scroll; }

protected:
    /// Takes the renderer of the same object; without one the component disables itself.
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Renderer> _myRenderer;
    bool scroll = true;
};

}  // namespace Aquarium::Domain
