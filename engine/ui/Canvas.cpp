#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

float Canvas::ScaleFactor() const {
    if (_scaleMode == ScaleMode::ConstantPixelSize) return _constantScale;
    float w = std::log2(static_cast<float>(std::max(1, Screen::Width())) / ReferenceResolution.x);
    float h = std::log2(static_cast<float>(std::max(1, Screen::Height())) / ReferenceResolution.y);
    return std::exp2(w + (h - w) * _match);
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvasOf(const Transform& transform) {
    Canvas* found = nullptr;
    for (const Transform* t = &transform; t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::Awake() {
    EventSystem::Current();
    UiRenderer::Current();
}

}  // namespace engine
