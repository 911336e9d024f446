#pragma once
// The layout of a UI object inside its parent's rectangle (the parent being the nearest ancestor
// with a RectTransform, or the whole screen).
//
//   anchor box  = parent rect spanned by AnchorMin..AnchorMax (fractions of the parent)
//   size        = anchor box size + SizeDelta
//   pivot point = anchor box origin + anchor box size * Pivot + AnchoredPosition
//   size        = at most MaxSize on each axis that has one (a stretched panel keeps a readable
//                 width on a wide window, still placed by its pivot), and with an Aspect
//                 (width / height) the larger side shrunk to keep it (a picture in a short window)
//   rect        = size placed so that Pivot (fraction of the rect) sits on the pivot point,
//                 then scaled about the pivot by the transform's local scale (x, y)
// AnchoredPosition and SizeDelta are reference units; the root canvas's scale turns them into
// pixels. The object carrying the root Canvas always covers the whole screen.
// The Transform's own position is not used by UI objects; the hierarchy is the Transform's.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
public:
    [[nodiscard]] glm::vec2 AnchorMin() const { return _anchorMin; }
    [[nodiscard]] glm::vec2 AnchorMax() const { return _anchorMax; }
    [[nodiscard]] glm::vec2 Pivot() const { return _pivot; }
    [[nodiscard]] glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    [[nodiscard]] glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 v) { _anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { _anchorMax = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(glm::vec2 v) { _pivot = v; }
    void SetAnchoredPosition(glm::vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(glm::vec2 v) { _sizeDelta = v; }
    /// The largest size in reference units; 0 on an axis leaves that axis unbounded.
    [[nodiscard]] glm::vec2 MaxSize() const { return _maxSize; }
    void SetMaxSize(glm::vec2 v) { _maxSize = v; }
    /// Width over height kept by shrinking one side; 0 keeps none.
    [[nodiscard]] float Aspect() const { return _aspect; }
    void SetAspect(float aspect) { _aspect = aspect; }

    /// Anchors (0,0)-(1,1), no offsets: fills the parent.
    void Stretch();
    /// Anchors and pivot at one point of the parent (fractions), with a fixed size in reference units.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    /// The rectangle on screen, in pixels (origin bottom-left), for the current screen size.
    [[nodiscard]] Rect ScreenRect() const;
    /// Pixels per reference unit of the canvas this object is under (1 when under none).
    [[nodiscard]] float CanvasScale() const;

    /// The RectTransform of a UI object; adds one when missing.
    static RectTransform& Of(GameObject& go);

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    glm::vec2 _maxSize{0.0f};
    float _aspect = 0.0f;
};

}  // namespace engine
