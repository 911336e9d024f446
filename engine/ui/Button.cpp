/*
 * Routes pointer and code clicks through one active-and-interactable check before publishing.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) _clicked.OnNext(Unit{});
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine
