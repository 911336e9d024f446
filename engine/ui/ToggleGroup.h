#pragma once
// Keeps at most one of its toggles on (exactly one unless AllowSwitchOff).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    [[nodiscard]] bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }
    /// The toggle that is on, or nullptr.
    [[nodiscard]] Toggle* ActiveToggle() const;

    // Called by Toggle.
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    /// A member turned on: the others turn off.
    void NotifyOn(Toggle* toggle);

private:
    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
