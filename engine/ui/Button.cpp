#include "engine/ui/Button.h"

namespace engine {
namespace {

Button::ClickHook& Hook() {
    static Button::ClickHook hook;
    return hook;
}

}  // namespace

void Button::SetClickHook(ClickHook hook) { Hook() = std::move(hook); }

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (!Hook()) {
        _clicked.OnNext(Unit{});
        return;
    }
    // A copy: a handler may replace the hook while it runs.
    const ClickHook hook = Hook();
    hook(*this, [this] { _clicked.OnNext(Unit{}); });
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine
