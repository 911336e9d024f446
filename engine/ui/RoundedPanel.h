#pragma once
// A panel with rounded corners, an optional border and a soft drop shadow, drawn by the UI pass
// as a signed-distance shape (crisp at any size, anti-aliased edges, no bitmaps). The shape fills
// the object's RectTransform; the shadow sits under it, offset and blurred. Lengths are reference
// units and scale with the canvas. The colour (x tint, x group opacity) fills the inside; a texture
// set through Image (a gradient, a picture) is stretched over the inside and tinted by that colour,
// clipped to the rounded outline.
#include <glm/glm.hpp>

#include "engine/ui/Image.h"

namespace engine {

class RoundedPanel : public Image {
public:
    struct Style {
        float radius = 16.0f;  // clamped to half the shorter side
        float borderWidth = 0.0f;
        glm::vec4 borderColor{1.0f, 1.0f, 1.0f, 0.0f};
        glm::vec2 shadowOffset{0.0f, -4.0f};  // y up
        float shadowBlur = 0.0f;              // 0: no shadow
        glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f};

        /// Just the rounded fill: no border, no shadow.
        static Style Flat(float radius) {
            Style style;
            style.radius = radius;
            return style;
        }
    };

    [[nodiscard]] const Style& GetStyle() const { return _style; }
    void SetStyle(const Style& style) { _style = style; }
    void SetRadius(float radius) { _style.radius = radius; }

    void Draw(UiRenderer& renderer, const Rect& rect, float groupAlpha) override;

private:
    Style _style;
};

}  // namespace engine
