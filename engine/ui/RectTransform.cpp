/*
 * Computes a UI object's screen rectangle afresh on each call, by recursion through its nearest
 * laid-out ancestors up to the root canvas or the screen. Nothing is cached, so setters and window
 * resizes need no invalidation, but each call walks the hierarchy.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Rect ScreenBounds() { return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

}  // namespace

void RectTransform::Stretch() {
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    _anchoredPosition = {0.0f, 0.0f};
    _sizeDelta = {0.0f, 0.0f};
}

// The pivot equals the anchor, so anchor (1, 1) with position (0, 0) puts the top-right corner
// exactly on the parent's.
void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    _anchorMin = _anchorMax = _pivot = anchor;
    _anchoredPosition = position;
    _sizeDelta = size;
}

float RectTransform::CanvasScale() const {
    Canvas* canvas = Canvas::RootCanvasOf(GetTransform());
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

Rect RectTransform::ScreenRect() const {
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return ScreenBounds();

    Rect parent = ScreenBounds();
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* rt = t->GetGameObject().GetComponent<RectTransform>()) {
            // A parent's local scale reaches its children only through this rect; their offsets
            // and sizes use the canvas scale alone.
            parent = rt->ScreenRect();
            break;
        }

    float s = CanvasScale();
    glm::vec2 origin{parent.x, parent.y}, extent{parent.width, parent.height};
    glm::vec2 boxMin = origin + extent * _anchorMin;
    glm::vec2 boxSize = extent * (_anchorMax - _anchorMin);
    glm::vec2 size = boxSize + _sizeDelta * s;
    for (int axis = 0; axis < 2; ++axis)
        if (_maxSize[axis] > 0.0f) size[axis] = std::min(size[axis], _maxSize[axis] * s);
    // With an aspect of 2, 400 x 100 becomes 200 x 100 and 100 x 400 becomes 100 x 50.
    if (_aspect > 0.0f && size.x > 0.0f && size.y > 0.0f) {
        if (size.x > size.y * _aspect)
            size.x = size.y * _aspect;
        else
            size.y = size.x / _aspect;
    }
    // Uses the uncapped box: 1000 wide, capped to 600 with pivot 0.5, starts at 500 - 300 = 200,
    // centred.
    glm::vec2 pivotPoint = boxMin + boxSize * _pivot + _anchoredPosition * s;
    glm::vec2 scale{GetTransform().LocalScale()};
    size *= scale;
    glm::vec2 min = pivotPoint - size * _pivot;
    return {min.x, min.y, size.x, size.y};
}

RectTransform& RectTransform::Of(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

}  // namespace engine
