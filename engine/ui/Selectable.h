#pragma once
// Base of the interactive widgets (Button, Toggle, Slider): the interactable switch and the
// colour-tint looks of its target graphic (normal, hovered by the mouse, pressed while held,
// disabled). Hover is the free mouse over the widget's rect while the UI is under the mouse.
// A widget is interactable when its own flag is set and no CanvasGroup above it says otherwise.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    struct Tints {
        glm::vec4 normal{1.0f};
        glm::vec4 hovered{1.15f, 1.15f, 1.15f, 1.0f};
        glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
        glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    /// Own flag and every CanvasGroup above (including this object) interactable.
    [[nodiscard]] bool IsInteractable() const;
    /// True while a pointer that pressed this widget is held.
    [[nodiscard]] bool IsPressed() const { return _pressed; }
    /// True while the mouse, no button held, is over this widget (as of the last look update).
    [[nodiscard]] bool IsHovered() const { return _hovered; }

    /// The graphic that shows the looks; defaults to a Graphic on the same object.
    [[nodiscard]] Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    [[nodiscard]] const Tints& GetTints() const { return _tints; }
    void SetTints(const Tints& tints) { _tints = tints; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    void OnDisable() override;
    /// Applies the current look; runs late so that the frame's changes are shown in its draw.
    void LateUpdate() override;

private:
    bool _interactable = true;
    bool _pressed = false;
    bool _hovered = false;
    Ref<Graphic> _targetGraphic;
    Tints _tints;
};

}  // namespace engine
