#include "engine/ui/EventSystem.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

struct Instance {
    unsigned generation = 0;
    std::unique_ptr<EventSystem> system;
};

Instance& TheInstance() {
    static Instance instance;
    return instance;
}

// The first active, enabled component implementing H on the object or its ancestors.
template <class H>
Component* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
        for (auto& c : t->GetGameObject().Components())
            if (c->IsAlive() && dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

template <class H>
H* As(const Ref<Component>& c) {
    return c ? dynamic_cast<H*>(c.Get()) : nullptr;
}

bool Hits(const UiElement& e, glm::vec2 p) {
    return e.graphic && e.graphic->RaycastTarget() && e.blocksRaycasts && e.graphic->IsActiveAndEnabled() &&
           (!e.clipped || e.clip.Contains(p)) && e.graphic->GetRectTransform().ScreenRect().Contains(p);
}

}  // namespace

EventSystem& EventSystem::Current() {
    Instance& inst = TheInstance();
    if (!inst.system || inst.generation != Runtime::Generation()) {
        inst.system.reset();
        inst.system = std::make_unique<EventSystem>();
        inst.generation = Runtime::Generation();
    }
    return *inst.system;
}

EventSystem::EventSystem() {
    _dispatch = Runtime::Current().AddFrameCallback(
        FramePhase::Input, [this] { Dispatch(); }, DispatchOrder);
    // Scripts name UI objects ("click ShopButton"); the UI layer is what can find them.
    InputScript::SetElementLocator([](std::string_view name) -> std::optional<glm::vec2> {
        if (!Runtime::HasCurrent()) return std::nullopt;
        return EventSystem::Current().FindElementCenter(name);
    });
}

EventSystem::~EventSystem() = default;

GameObject* EventSystem::Raycast(glm::vec2 p) const {
    auto elements = UiTree::Collect();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (Hits(*it, p)) return it->object;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    glm::vec2 p = Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition();
    return Raycast(p) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (const Touch& t : Input::Touches())
        if (t.fingerId == fingerId) return Raycast(t.position) != nullptr;
    return false;
}

std::optional<glm::vec2> EventSystem::FindElementCenter(std::string_view name) const {
    auto elements = UiTree::Collect();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (!it->graphic && it->object->Name() == name)
            if (auto* rt = it->object->GetComponent<RectTransform>()) return rt->ScreenRect().Center();
    return std::nullopt;
}

void EventSystem::Dispatch() {
    for (const Touch& t : Input::Touches()) {
        PointerEventData e;
        e.pointerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;
        switch (t.phase) {
            case TouchPhase::Began:
                e.hit = Raycast(t.position);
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
}

void EventSystem::Press(int id, const PointerEventData& e) {
    PointerState s;
    s.pressPosition = e.position;
    s.press = FindHandler<IPointerDownHandler>(e.hit);
    s.click = FindHandler<IPointerClickHandler>(e.hit);
    s.drag = FindHandler<IDragHandler>(e.hit);
    s.eligibleForClick = true;
    if (!s.press) s.press = s.click;  // the click handler hears the release too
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
    if (!s.dragging && s.drag && glm::length(e.position - s.pressPosition) >= DragThreshold) {
        s.dragging = true;
        if (auto* d = As<IDragHandler>(s.drag)) d->OnBeginDrag(e);
        if (s.drag.Get() != s.press.Get()) {
            // The drag took the touch: a button inside a list must not click after a scroll.
            if (auto* up = As<IPointerUpHandler>(s.press)) up->OnPointerUp(e);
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
    PointerState s = it->second;
    _pointers.erase(it);
    e.pressPosition = s.pressPosition;
    e.hit = Raycast(e.position);

    if (auto* up = As<IPointerUpHandler>(s.press)) up->OnPointerUp(e);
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
    e.hit = Raycast(e.position);
    if (auto* h = dynamic_cast<IScrollHandler*>(FindHandler<IScrollHandler>(e.hit))) h->OnScroll(e);
}

}  // namespace engine
