/*
 * Keeps a list of toggles without owning them and, when one reports that it turned on, switches
 * the others off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& t : _toggles)
        if (t && t->IsOn()) return t.Get();
    return nullptr;
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::none_of(_toggles.begin(), _toggles.end(), [toggle](const Ref<Toggle>& t) { return t == toggle; }))
        _toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Also drops references that have become null, so the list does not collect them.
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t == toggle; });
}

void ToggleGroup::NotifyOn(Toggle* toggle) {
    auto members = _toggles;  // turning one off may not change the list, but stay safe
    // No endless recursion: a toggle that turns off does not call NotifyOn.
    for (auto& t : members)
        if (t && t.Get() != toggle && t->IsOn()) t->SetIsOn(false);
}

}  // namespace engine
