/*
 * Scrolls a list by moving the content's anchored position, judged by comparing two screen rects
 * in pixels with y pointing up. Drags, the wheel and the normalized setter all go through
 * ScrollBy, which ends in Clamp. No scroll offset is stored: the position is read back from the
 * rects, so LateUpdate only has to clamp again after the content is resized.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect ScrollRect::ViewportRect() const {
    return _viewport ? _viewport->ScreenRect() : RectTransform::Of(GetGameObject()).ScreenRect();
}

float ScrollRect::VerticalNormalizedPosition() const {
    if (!_content) return 1.0f;
    Rect c = _content->ScreenRect(), v = ViewportRect();
    float range = c.height - v.height;
    // Also keeps the division below away from zero. With content 1000 high, a viewport of 400 and
    // the top 150 above, the result is 1 - 150/600 = 0.75.
    if (range <= 0.0f) return 1.0f;
    float scrolled = c.YMax() - v.YMax();  // how far the content's top rose above the viewport's
    return std::clamp(1.0f - scrolled / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    if (!_content) return;
    Rect c = _content->ScreenRect(), v = ViewportRect();
    float range = std::max(0.0f, c.height - v.height);
    float wanted = (1.0f - std::clamp(t, 0.0f, 1.0f)) * range;
    ScrollBy(wanted - (c.YMax() - v.YMax()));
}

void ScrollRect::ScrollBy(float pixels) {
    if (!_content) return;
    float s = _content->CanvasScale();
    _content->SetAnchoredPosition(_content->AnchoredPosition() + glm::vec2(0.0f, pixels / s));
    Clamp();
}

void ScrollRect::Clamp() {
    if (!_content) return;
    Rect c = _content->ScreenRect(), v = ViewportRect();
    float shift = 0.0f;
    // Tested first, so content that fits is pinned to the top whatever its bottom edge does.
    if (c.height <= v.height || c.YMax() < v.YMax())
        shift = v.YMax() - c.YMax();
    else if (c.y > v.y)
        shift = v.y - c.y;
    if (shift != 0.0f) {
        float s = _content->CanvasScale();
        _content->SetAnchoredPosition(_content->AnchoredPosition() + glm::vec2(0.0f, shift / s));
    }
}

void ScrollRect::OnDrag(const PointerEventData& e) { ScrollBy(e.delta.y); }

// The sensitivity is multiplied by the canvas scale because ScrollBy divides by it again.
void ScrollRect::OnScroll(const PointerEventData& e) {
    // Wheel forward shows what is above, as in every list.
    ScrollBy(-e.scrollDelta * _scrollSensitivity * (_content ? _content->CanvasScale() : 1.0f));
}

void ScrollRect::LateUpdate() { Clamp(); }

}  // namespace engine
