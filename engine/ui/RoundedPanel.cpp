/*
 * Paints a panel as stacked rounded rectangles, back to front: shadow, border, then the fill with
 * its optional texture. The order matters, since each layer covers part of the one before.
 */
#include "engine/ui/RoundedPanel.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

void RoundedPanel::Draw(UiRenderer& renderer, const Rect& rect, float groupAlpha) {
    const float scale = GetRectTransform().CanvasScale();
    const glm::vec4 fill = DrawColor(groupAlpha);
    const glm::vec4 tint = Tint();
    // At most half the shorter side: a 200 x 40 panel with radius 30 gets 20.
    const float radius = std::clamp(_style.radius * scale, 0.0f, 0.5f * std::min(rect.width, rect.height));
    // The shadow and the border fade with the panel (opacity and tint), not with its colour.
    const float fade = tint.a * groupAlpha * Color().a;
    if (_style.shadowBlur > 0.0f && _style.shadowColor.a > 0.0f) {
        glm::vec4 shadow = _style.shadowColor;
        shadow.a *= fade;
        Rect r = rect;
        r.x += _style.shadowOffset.x * scale;
        r.y += _style.shadowOffset.y * scale;
        renderer.DrawRoundedRect(r, shadow, radius, 2.0f * _style.shadowBlur * scale);
    }
    const float border = _style.borderWidth * scale;
    if (border > 0.0f && _style.borderColor.a > 0.0f) {
        glm::vec4 color = _style.borderColor * glm::vec4(glm::vec3(tint), 1.0f);
        color.a *= groupAlpha * tint.a;
        // The border is a full rectangle under the fill, so a translucent fill lets its colour
        // through.
        renderer.DrawRoundedRect(rect, color, radius, 1.0f);
        Rect inner{rect.x + border, rect.y + border, rect.width - 2.0f * border, rect.height - 2.0f * border};
        // Subtracting the border keeps the corners concentric: radius 12 with border 2 gives 10. A
        // border that leaves no interior is drawn alone.
        if (inner.width > 0.0f && inner.height > 0.0f)
            renderer.DrawRoundedRect(inner, fill, std::max(0.0f, radius - border), 1.0f, Texture().get());
        return;
    }
    renderer.DrawRoundedRect(rect, fill, radius, 1.0f, Texture().get());
}

}  // namespace engine
