/*
 * Flattens the active UI into one list in draw order. Collect picks and sorts the root canvases,
 * and Visit walks each one depth first. Visit takes the inherited state by value, so a group's
 * opacity or a clip reaches its descendants but not its siblings.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

void Visit(GameObject& go, UiElement inherited, std::vector<UiElement>& out) {
    if (!go.ActiveSelf()) return;
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // Alphas multiply down the tree: a 0.5 group inside another 0.5 group gives 0.25.
        inherited.alpha *= g->Alpha();
        inherited.blocksRaycasts = inherited.blocksRaycasts && g->BlocksRaycasts();
    }
    if (auto* scroll = go.GetComponent<ScrollRect>(); scroll && scroll->Enabled()) {
        Rect v = scroll->ViewportRect();
        // Nested scroll views can only shrink the clip. It is set before this object's own
        // entries, so its own graphics are clipped too.
        inherited.clip = inherited.clipped ? inherited.clip.Intersect(v) : v;
        inherited.clipped = true;
    }
    inherited.object = &go;
    inherited.graphic = nullptr;
    out.push_back(inherited);
    for (Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->Enabled()) continue;
        UiElement e = inherited;
        e.graphic = g;
        out.push_back(e);
    }
    // Copy: a child may be re-parented by code reacting to a later event; this walk stays valid.
    auto children = go.GetTransform().Children();
    for (Transform* c : children) Visit(c->GetGameObject(), inherited, out);
}

}  // namespace

std::vector<UiElement> UiTree::Collect() {
    std::vector<UiElement> out;
    if (!Runtime::HasCurrent()) return out;
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::All())
        if (c->IsAlive() && c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    // A stable sort keeps canvases of equal order as Canvas::All() lists them.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    for (Canvas* c : roots) Visit(c->GetGameObject(), UiElement{}, out);
    return out;
}

}  // namespace engine
