#pragma once
// The UI as drawn this moment: every active object under the root canvases in draw order
// (canvases by sort order, then depth-first in hierarchy order, so later entries are on top),
// with what its ancestors impose: CanvasGroup opacity and raycast blocking, and scroll-view clips.
// The renderer draws it front to back; the event system hit-tests it back to front.
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class GameObject;
class Graphic;

struct UiElement {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;  // nullptr for an object entry without a graphic
    Rect clip;                   // valid when clipped
    bool clipped = false;
    float alpha = 1.0f;          // product of the CanvasGroup alphas above
    bool blocksRaycasts = true;  // false when a CanvasGroup above turns raycasts off
};

class UiTree {
public:
    /// Walks the loaded scenes' root canvases; empty without a runtime.
    static std::vector<UiElement> Collect();
};

}  // namespace engine
