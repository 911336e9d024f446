#pragma once
// A horizontal value picker, left = MinValue, right = MaxValue. Pressing on it or dragging sets the
// value from the pointer's position across its rect. The fill rect (if set) stretches from the
// left to the value and the handle rect (if set) sits at the value, by their anchors.
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
public:
    [[nodiscard]] float Value() const { return _value; }
    /// Sets the value (clamped to the range, rounded with WholeNumbers); OnValueChanged hears changes.
    void SetValue(float value);
    /// Sets the value without notifying (placing the slider from saved settings).
    void SetValueWithoutNotify(float value);
    [[nodiscard]] float MinValue() const { return _min; }
    [[nodiscard]] float MaxValue() const { return _max; }
    /// Sets the range (min <= max expected) and re-clamps the value, notifying if it changed.
    void SetRange(float min, float max);
    void SetWholeNumbers(bool value) { _wholeNumbers = value; }
    /// The value as 0..1 across the range.
    [[nodiscard]] float NormalizedValue() const;
    void SetNormalizedValue(float t);
    /// Fires with the new value on every change.
    [[nodiscard]] Observable<float> OnValueChanged() { return Observable<float>(_changed); }

    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    void Apply(float value, bool notify);
    void SetFromPointer(glm::vec2 position);
    void UpdateVisuals();

    float _value = 0.0f;
    float _min = 0.0f;
    float _max = 1.0f;
    bool _wholeNumbers = false;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
    Subject<float> _changed;
};

}  // namespace engine
