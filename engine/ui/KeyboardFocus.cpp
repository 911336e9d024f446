/*
 * Moves a keyboard focus over widgets by rebuilding the list of reachable ones from the UI tree on
 * each move and press, so no layout is remembered between frames. Update turns the frame's keys
 * into at most one move, slider step or press. Move and Press ask Order what is reachable, and
 * changes of focus go through Focus, which scrolls the target into view before ShowRing hangs one
 * shared ring under it. The only state is two references, to the focused object and the ring;
 * either may have gone empty, so they are tested before use.
 */
#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

struct Candidate {
    GameObject* object;
    Rect rect;
};

// An object counts as under itself, and nullptr is under nothing, so the result of TopTarget can
// be passed in unchecked.
bool IsUnder(GameObject* object, GameObject* ancestor) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetGameObject() == ancestor) return true;
    return false;
}

// One enabled but non-interactable Selectable rules the whole object out, whatever its others say.
// Disabled ones are ignored, and an object with none left is not pressable.
bool Pressable(GameObject* go) {
    bool any = false;
    for (Selectable* s : go->GetComponents<Selectable>()) {
        if (!s->IsActiveAndEnabled()) continue;
        if (!s->IsInteractable()) return false;
        any = true;
    }
    return any;
}

// The top-most raycast target at p, as a press would find it.
GameObject* TopTarget(const std::vector<UiElement>& elements, glm::vec2 p) {
    // Walks backwards because later elements are drawn on top. A clipped element only counts where
    // its clip contains p, so the hidden part of a list row covers nothing.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const UiElement& e = *it;
        if (e.graphic && e.graphic->RaycastTarget() && e.blocksRaycasts && e.graphic->IsActiveAndEnabled() &&
            (!e.clipped || e.clip.Contains(p)) && e.graphic->GetRectTransform().ScreenRect().Contains(p))
            return e.object;
    }
    return nullptr;
}

// The scroll view an object is listed in, if any.
ScrollRect* ListOf(GameObject* object) {
    // The walk starts at the parent, so a scroll view is not treated as a row of itself.
    for (Transform* t = object ? object->GetTransform().Parent() : nullptr; t; t = t->Parent())
        if (auto* list = t->GetGameObject().GetComponent<ScrollRect>()) return list;
    return nullptr;
}

// Scrolls the object's list so that the whole object shows, with a little room around it.
void ScrollIntoView(GameObject* object) {
    ScrollRect* list = ListOf(object);
    auto* rt = object->GetComponent<RectTransform>();
    if (!list || !rt) return;
    const Rect r = rt->ScreenRect(), v = list->ViewportRect();
    // The rects are in pixels, so the margin is scaled to match. At scale 1, a widget with its
    // bottom at 80 in a viewport starting at 100 scrolls by 100 - 80 + 12 = 32; one sticking out
    // at the top gives a negative amount. A widget taller than the viewport and out at both ends
    // is aligned by its bottom.
    const float margin = 12.0f * rt->CanvasScale();
    if (r.y < v.y)
        list->ScrollBy(v.y - r.y + margin);
    else if (r.YMax() > v.YMax())
        list->ScrollBy(v.YMax() - r.YMax() - margin);
}

}  // namespace

std::vector<GameObject*> KeyboardFocus::Order() {
    const std::vector<UiElement> elements = UiTree::Collect();
    std::vector<Candidate> found;
    for (const UiElement& e : elements) {
        // Elements with a graphic are not candidates themselves; they matter in TopTarget, as what
        // a press would hit. The object check after this keeps a widget from being listed twice,
        // which would make Move stop on it twice.
        if (e.graphic || !e.blocksRaycasts || !Pressable(e.object)) continue;
        if (std::any_of(found.begin(), found.end(), [&](const Candidate& c) { return c.object == e.object; })) continue;
        auto* rt = e.object->GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect rect = rt->ScreenRect();
        const glm::vec2 centre = rect.Center();
        if (e.clipped && !e.clip.Contains(centre)) {
            // Scrolled out of its list: it counts when the list itself is on top (focusing it
            // scrolls it into view).
            ScrollRect* list = ListOf(e.object);
            if (!list || !IsUnder(TopTarget(elements, list->ViewportRect().Center()), &list->GetGameObject())) continue;
            found.push_back({e.object, rect});
            continue;
        }
        if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(Screen::Width()) ||
            centre.y > static_cast<float>(Screen::Height()))
            continue;
        // Covered by something on top (another screen, a dialog, a touch guard): not this screen's.
        if (!IsUnder(TopTarget(elements, centre), e.object)) continue;
        // The hit may be a child, such as a label inside a button, which is why the test above
        // asks for "under" and not for the same object.
        found.push_back({e.object, rect});
    }
    // Reading order: from the top down (y grows upward), a widget whose centre lies within the
    // height of the row's first widget belongs to that row; rows left to right.
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rect.Center().y > b.rect.Center().y; });
    std::vector<GameObject*> order;
    for (size_t row = 0; row < found.size();) {
        const Rect& first = found[row].rect;
        size_t end = row + 1;
        // With a first widget 40 high centred at y = 300, half is 20: a centre at 285 joins the
        // row, one at 280 starts the next. The minimum height of 1 still lets level widgets share
        // a row when the first has no height. first refers to a slot in found, so it must not be
        // read after the sort below reorders the row.
        const float half = 0.5f * std::max(first.height, 1.0f);
        while (end < found.size() && std::fabs(found[end].rect.Center().y - first.Center().y) < half) ++end;
        std::stable_sort(found.begin() + static_cast<long>(row), found.begin() + static_cast<long>(end),
                         [](const Candidate& a, const Candidate& b) { return a.rect.Center().x < b.rect.Center().x; });
        for (size_t i = row; i < end; ++i) order.push_back(found[i].object);
        row = end;
    }
    return order;
}

void KeyboardFocus::Update(bool pointerPressed) {
    // A pointer press drops the focus before any key is looked at, so a Tab in the same frame
    // starts again from an end of the order.
    if (pointerPressed) Focus(nullptr);
    if (_focused && !_focused->ActiveInHierarchy()) Focus(nullptr);
    using K = Key;
    using M = KeyMods;
    if (Input::GetKeyDown(K::Tab, M::None)) return Move(+1);
    if (Input::GetKeyDown(K::Tab, M::Shift)) return Move(-1);
    Slider* slider = _focused ? _focused->GetComponent<Slider>() : nullptr;
    const bool left = Input::GetKeyDown(K::LeftArrow, M::None), right = Input::GetKeyDown(K::RightArrow, M::None);
    // Must come before the arrow moves below, which would otherwise take Left and Right away from
    // the slider. A range of 0 to 50 steps by 5.
    if (slider && (left || right)) {
        const float step = 0.1f * (slider->MaxValue() - slider->MinValue());
        slider->SetValue(slider->Value() + (right ? step : -step));
        return;
    }
    if (Input::GetKeyDown(K::DownArrow, M::None) || right) return Move(+1);
    if (Input::GetKeyDown(K::UpArrow, M::None) || left) return Move(-1);
    if (Input::GetKeyDown(K::Return, M::None) || Input::GetKeyDown(K::Space, M::None)) Press();
}

void KeyboardFocus::Move(int step) {
    const std::vector<GameObject*> order = Order();
    if (order.empty()) return Focus(nullptr);
    const auto at = std::find(order.begin(), order.end(), _focused.Get());
    // With no focus, or one that is no longer reachable, forward starts at the first widget and
    // backward at the last.
    if (at == order.end()) return Focus(step > 0 ? order.front() : order.back());
    const long n = static_cast<long>(order.size());
    // Adding n keeps the left side of % from going negative: with 5 widgets, going back from index
    // 0 gives (0 - 1 + 5) % 5 = 4.
    const long next = ((at - order.begin()) + step + n) % n;
    Focus(order[static_cast<size_t>(next)]);
}

void KeyboardFocus::Press() {
    GameObject* go = _focused.Get();
    if (!go || !Pressable(go)) return;
    // The focus may be stale (something opened over it since): only what a press would reach.
    const std::vector<GameObject*> order = Order();
    if (std::find(order.begin(), order.end(), go) == order.end()) return Focus(nullptr);
    // A Button takes precedence over a Toggle on the same object. The toggle gets a default event,
    // with no hit object and position zero; a focused slider has nothing to press.
    if (auto* button = go->GetComponent<Button>()) {
        button->Click();
    } else if (auto* toggle = go->GetComponent<Toggle>()) {
        toggle->OnPointerClick(PointerEventData{});
    }
}

void KeyboardFocus::Focus(GameObject* object) {
    // Refocusing the same widget does nothing while its ring exists; if the ring is gone, it
    // carries on so that ShowRing builds a new one.
    if (object == _focused.Get() && (!object || _ring)) return;
    _focused = object;
    if (object) ScrollIntoView(object);
    ShowRing();
}

void KeyboardFocus::ShowRing() {
    GameObject* target = _focused.Get();
    if (!target) {
        // The ring is hidden, not destroyed, and stays under its last widget until the next focus
        // moves it.
        if (GameObject* ring = _ring.Get()) ring->SetActive(false);
        return;
    }
    GameObject* ring = _ring.Get();
    if (!ring) {
        // Four strips along the edges of a frame a little larger than the widget.
        ring = GameObject::Create("FocusRing", &target->GetTransform());
        struct Edge {
            glm::vec2 min, max, size, offset;
        };
        const float w = RingWidth;
        // Top, bottom, left, right. Each strip has zero extra length along its edge and is shifted
        // inward by half its width, so with the default centre pivot it lies just inside the
        // frame.
        const Edge edges[] = {{{0, 1}, {1, 1}, {0, w}, {0, -w / 2}},
                              {{0, 0}, {1, 0}, {0, w}, {0, w / 2}},
                              {{0, 0}, {0, 1}, {w, 0}, {w / 2, 0}},
                              {{1, 0}, {1, 1}, {w, 0}, {-w / 2, 0}}};
        for (const Edge& e : edges) {
            GameObject* strip = GameObject::Create("Edge", &ring->GetTransform());
            RectTransform& rt = RectTransform::Of(*strip);
            rt.SetAnchors(e.min, e.max);
            rt.SetSizeDelta(e.size);
            rt.SetAnchoredPosition(e.offset);
            auto* image = strip->AddComponent<Image>();
            image->SetColor(RingColor);
            // The ring reaches beyond the widget, so strips that took touches would catch presses
            // outside it.
            image->SetRaycastTarget(false);
        }
        _ring = ring;
    }
    ring->GetTransform().SetParent(&target->GetTransform(), false);
    ring->GetTransform().SetAsLastSibling();
    RectTransform& rt = RectTransform::Of(*ring);
    rt.Stretch();
    // Must follow Stretch, which resets the size delta. With the centre pivot the extra 10 units
    // split into 5 on each side.
    rt.SetSizeDelta({2.0f * RingPadding, 2.0f * RingPadding});
    ring->SetActive(true);
}

}  // namespace engine
