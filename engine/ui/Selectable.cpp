/*
 * Turns pointer events and the interactable switches into two flags, pressed and hovered, and from
 * them picks the tint of the target graphic. Events change the pressed flag and then call
 * LateUpdate directly, so the look follows at once. The regular LateUpdate picks up what no event
 * reports, such as a CanvasGroup change or mouse movement.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    // Ends a press in progress, so enabling the widget again does not show it as still held.
    if (!value) _pressed = false;
    LateUpdate();
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    // The walk starts at this object's own transform; a disabled CanvasGroup has no say.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->Interactable()) return false;
    return true;
}

Graphic* Selectable::TargetGraphic() const {
    if (_targetGraphic) return _targetGraphic.Get();
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) _pressed = true;
    LateUpdate();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    LateUpdate();
}

void Selectable::OnDisable() {
    _pressed = false;
    _hovered = false;
}

void Selectable::LateUpdate() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    const bool interactable = IsInteractable();
    // A rect test, not a hit test: the routing already said whether the UI is under the mouse.
    _hovered = interactable && !_pressed && !Input::GetMouseButton(0) && Input::MouseOverUI() &&
               g->GetRectTransform().ScreenRect().Contains(Input::MousePosition());
    // The order sets the priority: disabled hides a press, and a press hides hover.
    g->SetTint(!interactable ? _tints.disabled : _pressed ? _tints.pressed : _hovered ? _tints.hovered : _tints.normal);
}

}  // namespace engine
