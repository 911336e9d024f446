#pragma once
// A pressable widget: a click (press and release on it while interactable) is published on OnClick.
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

private:
    Subject<Unit> _clicked;
};

}  // namespace engine
