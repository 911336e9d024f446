/*
 * Turns touches into widget callbacks in two steps per frame. ClaimPoints walks the UI once and
 * records in _routedHits what lies under each point; Dispatch then hands touches to Press, Move or
 * Release by their phase, and presses and releases work from the recorded hits. _pointers carries
 * the handlers chosen at the press until the touch ends. ClaimPoints has to run first, or
 * RoutedHit could answer from the hits of an earlier call.
 */
#include "engine/ui/EventSystem.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

// The first active, enabled component implementing H on the object or its ancestors.
template <class H>
Component* FindHandler(GameObject* go) {
    // A disabled or inactive handler does not end the search: an enabled one higher up still gets
    // the event.
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
        for (auto& c : t->GetGameObject().Components())
            if (c->IsAlive() && dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

template <class H>
H* As(const Ref<Component>& c) {
    // Also null when the component does not implement H, as when press holds a click handler
    // without IPointerDownHandler; callers then skip the call.
    return c ? dynamic_cast<H*>(c.Get()) : nullptr;
}

bool Hits(const UiElement& e, glm::vec2 p) {
    return e.graphic && e.graphic->RaycastTarget() && e.blocksRaycasts && e.graphic->IsActiveAndEnabled() &&
           (!e.clipped || e.clip.Contains(p)) && e.graphic->GetRectTransform().ScreenRect().Contains(p);
}

GameObject* TopHit(const std::vector<UiElement>& elements, glm::vec2 p) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (Hits(*it, p)) return it->object;
    return nullptr;
}

// Whether the object is `path`'s last name with the earlier names on ancestors, in order.
bool MatchesPath(GameObject* go, std::string_view path) {
    size_t slash = path.rfind('/');
    if (go->Name() != path.substr(slash == std::string_view::npos ? 0 : slash + 1)) return false;
    Transform* t = go->GetTransform().Parent();
    // For "A/B/C" with C matched, the rounds look for B and then A. Taking the nearest match each
    // time is enough, since it leaves the most ancestors for the names still to come.
    while (slash != std::string_view::npos) {
        path = path.substr(0, slash);
        slash = path.rfind('/');
        std::string_view want = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
        while (t && t->GetGameObject().Name() != want) t = t->Parent();
        if (!t) return false;
        // Moves past the match, so "A/A/B" needs two separate ancestors named A.
        t = t->Parent();
    }
    return true;
}

bool Interactable(const UiElement& e) {
    if (!e.blocksRaycasts) return false;
    for (Selectable* s : e.object->GetComponents<Selectable>())
        if (s->IsActiveAndEnabled() && !s->IsInteractable()) return false;
    return true;
}

}  // namespace

EventSystem& EventSystem::Current() { return Runtime::Current().Service<EventSystem>(); }

EventSystem::EventSystem(Runtime& runtime) {
    Input::SetCapturer(InputCapture::UI, this);
    _dispatch = runtime.AddFrameCallback(
        FramePhase::Input, [this] { Dispatch(); }, DispatchOrder);
    // Scripts name UI objects ("click ShopButton"); the UI layer is what can find them.
    InputScript::SetElementLocator([](std::string_view name) -> std::optional<glm::vec2> {
        // The locator holds no pointer to this object and looks up the current one on each call,
        // so it needs a live runtime first.
        if (!Runtime::HasCurrent()) return std::nullopt;
        return EventSystem::Current().FindElementCenter(name);
    });
}

// Input was given a plain pointer to this object, which must not outlive it.
EventSystem::~EventSystem() { Input::SetCapturer(InputCapture::UI, nullptr); }

GameObject* EventSystem::Raycast(glm::vec2 p) const {
    ++_hitTests;
    return TopHit(UiTree::Collect(), p);
}

std::vector<bool> EventSystem::ClaimPoints(const std::vector<glm::vec2>& points) {
    ++_hitTests;
    _routedHits.clear();
    std::vector<bool> claims;
    claims.reserve(points.size());
    const auto elements = UiTree::Collect();
    for (glm::vec2 p : points) {
        GameObject* hit = TopHit(elements, p);
        _routedHits.emplace_back(p, hit);
        claims.push_back(hit != nullptr);
    }
    return claims;
}

GameObject* EventSystem::RoutedHit(glm::vec2 point) const {
    // Points compare exactly, so a position that differs at all gets a fresh walk. A recorded miss
    // is returned as null without one.
    for (const auto& [p, hit] : _routedHits)
        if (p == point) return hit.Get();
    return Raycast(point);
}

bool EventSystem::IsPointerOverGameObject() const {
    return Input::TouchCount() > 0 ? Input::GetTouch(0).overUI : Input::MouseOverUI();
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (const Touch& t : Input::Touches())
        if (t.fingerId == fingerId) return t.overUI;
    return false;
}

std::optional<glm::vec2> EventSystem::FindElementCenter(std::string_view path) const {
    auto elements = UiTree::Collect();
    // Top-most first; a match that is not interactable, or is scrolled away, gives way to one with
    // the same name further down.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (!it->graphic && MatchesPath(it->object, path) && Interactable(*it))
            if (auto* rt = it->object->GetComponent<RectTransform>()) {
                const glm::vec2 centre = rt->ScreenRect().Center();
                // Scrolled out of its list: a press there would land outside the list, so it is not
                // there to click (the script scrolls first).
                if (it->clipped && !it->clip.Contains(centre)) continue;
                return centre;
            }
    return std::nullopt;
}

void EventSystem::Dispatch() {
    for (const Touch& t : Input::Touches()) {
        // What the debug panel or the overlay took never reaches the widgets.
        if (t.capturedBy == InputCapture::Panel || t.capturedBy == InputCapture::Overlay) continue;
        PointerEventData e;
        e.pointerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;
        switch (t.phase) {
            case TouchPhase::Began:
                e.hit = RoutedHit(t.position);
                Press(t.fingerId, e);
                break;
            case TouchPhase::Moved:
                Move(t.fingerId, e);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Release(t.fingerId, e, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    // Pointers whose touch vanished without an end (input reset) are let go quietly.
    std::erase_if(_pointers, [](const auto& p) {
        for (const Touch& t : Input::Touches())
            if (t.fingerId == p.first) return false;
        return true;
    });
    DispatchScroll();
    bool pressed = false;
    for (const Touch& t : Input::Touches())
        pressed = pressed || (t.phase == TouchPhase::Began && t.capturedBy != InputCapture::Panel);
    _focus.Update(pressed);
}

void EventSystem::Press(int id, const PointerEventData& e) {
    PointerState s;
    s.pressPosition = e.position;
    // Each handler is searched for on its own, so the three may sit on different ancestors: a
    // button for the click, the list around it for the drag.
    s.press = FindHandler<IPointerDownHandler>(e.hit);
    s.click = FindHandler<IPointerClickHandler>(e.hit);
    s.drag = FindHandler<IDragHandler>(e.hit);
    s.eligibleForClick = true;
    if (!s.press) s.press = s.click;  // the click handler hears the release too
    // Stored before OnPointerDown runs, and replaces any state left under the same id.
    _pointers[id] = s;

    PointerEventData data = e;
    data.pressPosition = e.position;
    if (auto* h = As<IPointerDownHandler>(s.press)) h->OnPointerDown(data);
}

void EventSystem::Move(int id, PointerEventData& e) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) return;
    PointerState& s = it->second;
    e.pressPosition = s.pressPosition;
    // Measured from the press, not per frame, so slow movement adds up: from (100, 100) to (106,
    // 108) is exactly 10 pixels and starts the drag.
    if (!s.dragging && s.drag && glm::length(e.position - s.pressPosition) >= DragThreshold) {
        s.dragging = true;
        if (auto* d = As<IDragHandler>(s.drag)) d->OnBeginDrag(e);
        // A widget that takes both press and drag keeps the press and can still be clicked.
        if (s.drag.Get() != s.press.Get()) {
            // The drag took the touch: a button inside a list must not click after a scroll.
            if (auto* up = As<IPointerUpHandler>(s.press)) up->OnPointerUp(e);
            // Cleared so that Release does not send a second OnPointerUp.
            s.press = nullptr;
            s.eligibleForClick = false;
        }
    }
    if (s.dragging)
        if (auto* d = As<IDragHandler>(s.drag)) d->OnDrag(e);
}

void EventSystem::Release(int id, PointerEventData& e, bool canceled) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) return;
    // A copy, because the entry is erased before any handler runs and a reference would dangle.
    PointerState s = it->second;
    _pointers.erase(it);
    e.pressPosition = s.pressPosition;
    e.hit = RoutedHit(e.position);

    if (auto* up = As<IPointerUpHandler>(s.press)) up->OnPointerUp(e);
    // Compares handlers, not hit objects: pressing a button's label and releasing on its
    // background still clicks, while releasing on another button does not.
    if (!canceled && s.eligibleForClick && s.click && FindHandler<IPointerClickHandler>(e.hit) == s.click.Get())
        if (auto* c = As<IPointerClickHandler>(s.click)) c->OnPointerClick(e);
    if (s.dragging)
        if (auto* d = As<IDragHandler>(s.drag)) d->OnEndDrag(e);
}

void EventSystem::DispatchScroll() {
    float notches = Input::MouseScrollDelta();
    if (notches == 0.0f) return;
    PointerEventData e;
    e.position = Input::MousePosition();
    e.scrollDelta = notches;
    // If the mouse position was not among the routed points, this costs one more walk of the UI.
    e.hit = RoutedHit(e.position);
    if (auto* h = dynamic_cast<IScrollHandler*>(FindHandler<IScrollHandler>(e.hit))) h->OnScroll(e);
}

}  // namespace engine
