#pragma once
// Base of everything the UI pass draws (Image, Text). A graphic fills its object's RectTransform,
// drawn in hierarchy order (later siblings and children on top), and is what touches hit.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
class UiRenderer;

class Graphic : public Component {
public:
    /// Straight-alpha RGBA, 0..1.
    [[nodiscard]] glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 color) { _color = color; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    /// Whether touches stop here. Opacity does not matter: a fully transparent target still blocks.
    [[nodiscard]] bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    /// Multiplied into the colour; buttons and toggles use it for their pressed / disabled looks.
    [[nodiscard]] glm::vec4 Tint() const { return _tint; }
    void SetTint(glm::vec4 tint) { _tint = tint; }
    /// Colour x tint with the group opacity folded in.
    [[nodiscard]] glm::vec4 DrawColor(float groupAlpha) const {
        glm::vec4 c = _color * _tint;
        c.a *= groupAlpha;
        return c;
    }

    /// The layout of this object (added when missing).
    [[nodiscard]] RectTransform& GetRectTransform() const;

    /// Draws into rect (screen pixels) with the subtree's group opacity; called by the UI pass only.
    virtual void Draw(UiRenderer& renderer, const Rect& rect, float groupAlpha) = 0;

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _tint{1.0f};
    bool _raycastTarget = true;
};

}  // namespace engine
