/*
 * Lays two tinted gradient bands along the top and bottom edges of a scroll viewport and shows or
 * hides each with the scroll position. AddTo builds both bands hidden and stores them with the
 * scroll view on the new component; LateUpdate then compares the content's screen rectangle with
 * the viewport's and changes only their active state.
 */
#include "game/content/ScrollEdgeFade.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTexture.h"
#include "game/content/UiKit.h"

namespace Aquarium::Content {
namespace {

// White, opaque at the first row and clear at the last (or the other way round).
std::shared_ptr<engine::UiTexture> Ramp(bool opaqueAtTop) {
    constexpr int h = 32;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(h) * 4, 255);
    for (int y = 0; y < h; ++y) {
        float t = static_cast<float>(y) / (h - 1);
        float a = opaqueAtTop ? 1.0f - t : t;
        // The smoothstep curve flattens both ends of the ramp, so the band has no hard start: a =
        // 0.25 gives 0.156, stored as 39.
        rgba[static_cast<size_t>(y) * 4 + 3] = static_cast<std::uint8_t>(255.0f * a * a * (3.0f - 2.0f * a));
    }
    return engine::UiTexture::FromRgba(1, h, std::move(rgba));
}

engine::Image* Band(engine::GameObject* viewport, const char* name, bool atTop, glm::vec4 color, float height) {
    engine::Image* band = UiKit::Fill(name, viewport, color);
    band->SetRaycastTarget(false);
    band->SetTexture(Ramp(atTop));
    engine::RectTransform& rt = engine::RectTransform::Of(band->GetGameObject());
    // Both anchors sit on one edge and span the width, so a size delta of 0 fills it; the pivot on
    // that edge makes the band grow inwards.
    rt.SetAnchors({0.0f, atTop ? 1.0f : 0.0f}, {1.0f, atTop ? 1.0f : 0.0f});
    rt.SetPivot({0.5f, atTop ? 1.0f : 0.0f});
    rt.SetAnchoredPosition({0.0f, 0.0f});
    rt.SetSizeDelta({0.0f, height});
    band->GetGameObject().SetActive(false);
    return band;
}

}  // namespace

ScrollEdgeFade* ScrollEdgeFade::AddTo(engine::GameObject* viewport, engine::ScrollRect* scroll, glm::vec4 color,
                                      float height) {
    auto* fade = viewport->AddComponent<ScrollEdgeFade>();
    fade->scroll = scroll;
    fade->top = Band(viewport, "TopFade", true, color, height);
    fade->bottom = Band(viewport, "BottomFade", false, color, height);
    return fade;
}

void ScrollEdgeFade::LateUpdate() {
    engine::ScrollRect* view = scroll.Get();
    engine::RectTransform* content = view ? view->Content() : nullptr;
    if (!content || !top || !bottom) return;
    engine::Rect c = content->ScreenRect(), v = view->ViewportRect();
    const float px = 1.0f;
    // One pixel of slack absorbs rounding when the content ends at the edge: with v.y at 100, c.y
    // at 99.5 shows no band and 98 does.
    const bool above = c.YMax() > v.YMax() + px, below = c.y < v.y - px;
    if (top->GetGameObject().ActiveSelf() != above) top->GetGameObject().SetActive(above);
    if (bottom->GetGameObject().ActiveSelf() != below) bottom->GetGameObject().SetActive(below);
}

}  // namespace Aquarium::Content
