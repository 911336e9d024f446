#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {

struct CanvasRegistry {
    std::vector<Canvas*> canvases;  // creation order
};

}  // namespace

Canvas::Canvas() {
    if (auto* registry = Runtime::CurrentService<CanvasRegistry>()) registry->canvases.push_back(this);
}

Canvas::~Canvas() {
    // With no current runtime there is no list to leave.
    if (!Runtime::HasCurrent()) return;
    if (auto* registry = Runtime::Current().FindService<CanvasRegistry>()) std::erase(registry->canvases, this);
}

std::vector<Canvas*> Canvas::All() {
    auto* registry = Runtime::HasCurrent() ? Runtime::Current().FindService<CanvasRegistry>() : nullptr;
    return registry ? registry->canvases : std::vector<Canvas*>{};
}

float Canvas::ScaleFactor() const {
    if (_scaleMode == ScaleMode::ConstantPixelSize) return _constantScale;
    float w = std::log2(static_cast<float>(std::max(1, Screen::Width())) / ReferenceResolution.x);
    float h = std::log2(static_cast<float>(std::max(1, Screen::Height())) / ReferenceResolution.y);
    // A window narrower than the reference shape (a tall phone) matches its width, so a layout
    // made 540 units wide is never cut at the sides; the spare height goes to the anchors.
    return std::exp2(std::min(w, w + (h - w) * _match));
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvasOf(const Transform& transform) {
    // The walk does not stop at the first canvas, so the topmost one wins.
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
