#pragma once
// Root of a screen-space UI overlay. Layout values (positions, sizes, font sizes) below a canvas
// are in reference units of a 540x960 portrait layout; the canvas scales them to the screen.
//
// Scale (ScaleWithScreenSize): a logarithmic blend of width and height ratios,
//   scale = 2 ^ lerp(log2(w / 540), log2(h / 960), matchWidthOrHeight)
// so 0 matches width, 1 matches height and the default 0.5 balances both. At 540x960 it is 1.
// A window narrower than 540:960 matches its width whatever the blend: the reference width fits.
// Canvases draw in SortOrder (higher on top; equal orders by creation). A canvas below another
// canvas is drawn as part of its parent; only root canvases are sorted.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    static constexpr glm::vec2 ReferenceResolution{540.0f, 960.0f};

    Canvas();
    ~Canvas() override;
    /// Every canvas of the current runtime in creation order, inactive and destroyed-this-frame
    /// ones included (check IsAlive / IsActiveAndEnabled). Kept so the per-frame UI walks do not
    /// search every component of the scenes.
    static std::vector<Canvas*> All();

    [[nodiscard]] int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    [[nodiscard]] ScaleMode GetScaleMode() const { return _scaleMode; }
    void SetScaleMode(ScaleMode mode) { _scaleMode = mode; }
    /// 0 matches width, 1 matches height.
    void SetMatchWidthOrHeight(float match) { _match = match; }
    /// The fixed factor used in ConstantPixelSize mode.
    void SetConstantScaleFactor(float factor) { _constantScale = factor; }

    /// Screen pixels per reference unit for the current screen size.
    [[nodiscard]] float ScaleFactor() const;
    /// True when no ancestor carries a canvas.
    [[nodiscard]] bool IsRootCanvas() const;
    /// The root canvas above (or at) a transform, or nullptr.
    static Canvas* RootCanvasOf(const Transform& transform);

protected:
    /// Makes sure the UI pass and the event system run for this runtime.
    void Awake() override;

private:
    int _sortOrder = 0;
    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    float _match = 0.5f;
    float _constantScale = 1.0f;
};

}  // namespace engine
