/*
 * Holds an on/off state that clicks and setters change through Apply, which also updates the
 * checkmark, the group and the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
    if (_group) _group->Unregister(this);
}

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::SetCheckmark(Graphic* graphic) {
    _checkmark = graphic;
    if (graphic) graphic->SetEnabled(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group before joining the new one, so it is not a member of both.
    if (_group) _group->Unregister(this);
    _group = group;
    if (group) {
        group->Register(this);
        // A toggle that joins while on turns the group's other toggles off.
        if (_isOn) group->NotifyOn(this);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (_isOn && _group && !_group->AllowSwitchOff()) return;
    SetIsOn(!_isOn);
}

void Toggle::Apply(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    if (_checkmark) _checkmark->SetEnabled(on);
    // Runs before this toggle's listeners, so they find the others already off. The others notify
    // their own listeners even when this change is silent.
    if (on && _group) _group->NotifyOn(this);
    if (notify) _changed.OnNext(on);
}

}  // namespace engine
