#pragma once
// A pressable widget: a click (press and release on it while interactable) is published on OnClick.
//
// One program-wide hook may wrap every click (the game's click sound): it receives the button and
// a function that runs the button's own subscribers, and must call that function once.
#include <functional>

#include "engine/reactive/Subject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    /// Fires once per click; subscribers keep the returned handle.
    [[nodiscard]] Observable<Unit> OnClick() { return Observable<Unit>(_clicked); }
    /// Clicks the button from code, as a pointer would; nothing happens when it is not interactable.
    void Click();

    void OnPointerClick(const PointerEventData& e) override;

    using ClickHook = std::function<void(Button&, const std::function<void()>& runHandlers)>;
    /// Installs the hook that wraps every click (an empty one removes it). Main thread only.
    static void SetClickHook(ClickHook hook);

private:
    Subject<Unit> _clicked;
};

}  // namespace engine
