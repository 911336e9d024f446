#pragma once
// Lays out the active children of its object top to bottom at a fixed row height (or, with
// rowHeight 0, each at the height its SizeDelta gives) and spacing, and sizes its own rect to hold
// them (the content of a scroll view). A row added under it takes its place with no other edit. Runs late in the frame
// so rows added during the frame are placed before the draw.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace Aquarium::Content {

class VerticalStack : public engine::Component {
public:
    float rowHeight = 100.0f;
    float spacing = 10.0f;
    float padding = 10.0f;

    VerticalStack() { SetExecutionOrder(-100); }

protected:
    void LateUpdate() override { Arrange(); }

public:
    /// Places the rows now.
    void Arrange();
};

/// Lets a panel that holds a stacked list be no taller than the list and the panel's own parts
/// around it (`chrome` reference units), so a short list does not leave an empty panel; a window
/// too short for it still gives less, and the list scrolls.
class FitHeightToList : public engine::Component {
public:
    engine::Ref<VerticalStack> list;
    float chrome = 0.0f;

    FitHeightToList() { SetExecutionOrder(-90); }  // after the stack, before the draw
protected:
    void LateUpdate() override;
};

}  // namespace Aquarium::Content
