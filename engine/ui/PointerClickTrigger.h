#pragma once
// Turns clicks on a UI object (or its children) into a stream, for objects that are not buttons,
// e.g. a full-screen touch guard. The object needs a raycast target (an Image, even a transparent one).
#include "engine/core/Component.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerClickTrigger : public Component, public IPointerClickHandler {
public:
    /// Every click on the object; subscribers keep the returned handle.
    [[nodiscard]] Observable<PointerEventData> OnClick() { return Observable<PointerEventData>(_clicked); }

    void OnPointerClick(const PointerEventData& e) override { _clicked.OnNext(e); }

private:
    Subject<PointerEventData> _clicked;
};

}  // namespace engine
