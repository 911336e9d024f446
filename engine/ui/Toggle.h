#pragma once
// An on/off switch: a click flips it (inside a group, clicking the one that is on keeps it on
// unless the group allows switching off). The checkmark graphic is shown only while on.
#include "engine/reactive/Subject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    [[nodiscard]] bool IsOn() const { return _isOn; }
    /// Sets the state; OnValueChanged hears it when it changed.
    void SetIsOn(bool on);
    /// Sets the state without notifying (placing a widget from saved settings).
    void SetIsOnWithoutNotify(bool on);
    /// Fires with the new state on every change.
    [[nodiscard]] Observable<bool> OnValueChanged() { return Observable<bool>(_changed); }

    /// The graphic shown while on (a checkmark); may be null.
    void SetCheckmark(Graphic* graphic);
    void SetGroup(ToggleGroup* group);
    [[nodiscard]] ToggleGroup* Group() const { return _group.Get(); }

    void OnPointerClick(const PointerEventData& e) override;

private:
    void Apply(bool on, bool notify);

    bool _isOn = false;
    Ref<Graphic> _checkmark;
    Ref<ToggleGroup> _group;
    Subject<bool> _changed;
};

}  // namespace engine
