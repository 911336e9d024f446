#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    if (!value) _pressed = false;
    LateUpdate();
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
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

void Selectable::OnDisable() { _pressed = false; }

void Selectable::LateUpdate() {
    if (Graphic* g = TargetGraphic())
        g->SetTint(!IsInteractable() ? _tints.disabled : _pressed ? _tints.pressed : _tints.normal);
}

}  // namespace engine
