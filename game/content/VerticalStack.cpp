/*
 * Stacks rows downwards from the top edge and sizes the list to fit, then caps a surrounding
 * panel's height from that result.
 */
#include "game/content/VerticalStack.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Aquarium::Content {

void VerticalStack::Arrange() {
    // Y grows upwards, so rows go negative. Two rows with the default sizes sit at -10 and -120
    // and leave y at -230.
    float y = -padding;
    for (engine::Transform* child : GetTransform().Children()) {
        engine::GameObject& row = child->GetGameObject();
        if (!row.ActiveSelf() || !row.IsAlive()) continue;
        engine::RectTransform& rt = engine::RectTransform::Of(row);
        rt.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rt.SetPivot({0.5f, 1.0f});
        const float height = rowHeight > 0.0f ? rowHeight : rt.SizeDelta().y;
        rt.SetSizeDelta({-2.0f * padding, height});
        rt.SetAnchoredPosition({0.0f, y});
        y -= height + spacing;
    }
    engine::RectTransform& own = engine::RectTransform::Of(GetGameObject());
    own.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    own.SetPivot({0.5f, 1.0f});
    // Swaps the last row's spacing for bottom padding: 230 + 10 - 10 = 230.
    own.SetSizeDelta({0.0f, -y + padding - spacing});
}

void FitHeightToList::LateUpdate() {
    VerticalStack* stack = list.Get();
    if (!stack) return;
    // Arranged again so the height read below is current.
    stack->Arrange();
    engine::RectTransform& own = engine::RectTransform::Of(GetGameObject());
    const float height = engine::RectTransform::Of(stack->GetGameObject()).SizeDelta().y + chrome;
    own.SetMaxSize({own.MaxSize().x, height});
}

}  // namespace Aquarium::Content
