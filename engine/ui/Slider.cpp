/*
 * Keeps one clamped value and mirrors it in the anchors of the fill and handle rects. Pointer
 * input becomes a fraction of the rect's width, then a value, and ends in Apply like the setters
 * do. Apply is the one place that stores the value, moves the visuals and notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetValue(float value) { Apply(value, true); }
void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }

void Slider::SetRange(float min, float max) {
    _min = min;
    // A reversed range collapses to its minimum: SetRange(5, 2) gives 5..5.
    _max = std::max(min, max);
    Apply(_value, true);
}

// An empty range reads as 0 instead of dividing by zero.
float Slider::NormalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }

void Slider::SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

void Slider::SetFromPointer(glm::vec2 position) {
    // Checked on each move, so a drag stops having effect once the slider is disabled.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Rect r = RectTransform::Of(GetGameObject()).ScreenRect();
    if (r.width <= 0.0f) return;
    SetNormalizedValue((position.x - r.x) / r.width);
}

void Slider::Apply(float value, bool notify) {
    // NaN would pass through the clamp and differ from any stored value, so it would be kept and
    // announced.
    if (std::isnan(value)) return;
    value = std::clamp(value, _min, _max);
    if (_wholeNumbers) value = std::round(value);
    // Compared after rounding, so a drag within one whole-number step notifies once at most.
    if (value == _value) return;
    _value = value;
    UpdateVisuals();
    // Last, so listeners find the value and the visuals already updated.
    if (notify) _changed.OnNext(_value);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (_fill) {
        _fill->SetAnchorMin({0.0f, _fill->AnchorMin().y});
        _fill->SetAnchorMax({t, _fill->AnchorMax().y});
    }
    if (_handle) {
        _handle->SetAnchorMin({t, _handle->AnchorMin().y});
        _handle->SetAnchorMax({t, _handle->AnchorMax().y});
    }
}

}  // namespace engine
