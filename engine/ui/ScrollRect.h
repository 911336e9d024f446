#pragma once
// A vertical scroll view for long lists. The viewport (its own rect unless set) clips everything
// below this object, for drawing and for touches. The content rect moves up and down with drags
// and the wheel and is kept inside the viewport: its top never drops below the viewport's top and,
// when it is taller than the viewport, its bottom never rises above the viewport's bottom.
// A press that turns into a drag here takes the touch away from a button inside the list.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
    void SetContent(RectTransform* content) { _content = content; }
    [[nodiscard]] RectTransform* Content() const { return _content.Get(); }
    /// The clipping rect; nullptr uses this object's own rect.
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    /// The viewport's rect on screen (pixels).
    [[nodiscard]] Rect ViewportRect() const;
    /// Reference units moved per wheel notch.
    void SetScrollSensitivity(float units) { _scrollSensitivity = units; }

    /// 1 at the top of the content, 0 at the bottom (1 when it all fits).
    [[nodiscard]] float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    /// Moves the content by pixels (positive shows what is further down), then keeps it in bounds.
    void ScrollBy(float pixels);

    void OnDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

protected:
    /// Keeps the content in bounds when rows were added or removed.
    void LateUpdate() override;

private:
    void Clamp();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    float _scrollSensitivity = 40.0f;
};

}  // namespace engine
