#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactTests.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// A collider's world-space shape, worked out once per step rather than once per pair.
struct Shape {
    bool sphere = false;
    WorldSphere s;
    WorldBox b;
    WorldSphere bounds;  // encloses the shape: pairs whose bounds are apart need no exact test
};

Shape ShapeOf(const Collider& c) {
    Shape shape;
    if (auto* sc = dynamic_cast<const SphereCollider*>(&c)) {
        shape.sphere = true;
        shape.s = sc->GetWorldSphere();
        shape.bounds = shape.s;
    } else if (auto* bc = dynamic_cast<const BoxCollider*>(&c)) {
        shape.b = bc->GetWorldBox();
        const float r = glm::length(shape.b.halfExtents);  // half the diagonal: unit axes
        shape.bounds = {shape.b.center, r};
    } else {
        shape.bounds = {c.GetTransform().Position(), -1.0f};  // no shape: touches nothing
    }
    return shape;
}

std::optional<ContactTests::Contact> Overlap(const Shape& a, const Shape& b) {
    if (a.bounds.radius < 0 || b.bounds.radius < 0) return std::nullopt;
    const float reach = a.bounds.radius + b.bounds.radius;
    const glm::vec3 d = a.bounds.center - b.bounds.center;
    if (glm::dot(d, d) > reach * reach) return std::nullopt;
    if (a.sphere && b.sphere) return ContactTests::SphereSphere(a.s, b.s);
    if (a.sphere) return ContactTests::SphereBox(a.s, b.b);
    if (b.sphere) {
        auto c = ContactTests::SphereBox(b.s, a.b);
        if (c) c->normal = -c->normal;  // the test gives the direction towards the sphere
        return c;
    }
    return ContactTests::BoxBox(a.b, b.b);
}

struct PendingEvent {
    Ref<Collider> self;
    Ref<Collider> other;
    ContactTests::Contact contact;  // normal points from other towards self
    bool trigger;
};

using SendFn = void (*)(Component&, const Collision&, bool);

void Deliver(const PendingEvent& e, SendFn send) {
    Collider* self = e.self.Get();
    Collider* other = e.other.Get();
    if (!self || !other) return;  // destroyed by an earlier handler of this step
    Collision collision{other, &other->GetGameObject(), e.contact.point, e.contact.normal};
    // Handlers may add or destroy components, so walk a snapshot of handles.
    std::vector<Ref<Component>> targets;
    for (auto& c : self->GetGameObject().Components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (c) send(*c, collision, e.trigger);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime) {
    _hook = runtime.AddFrameCallback(FramePhase::Physics, [this] { Step(Runtime::FixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SendContact(Component& c, const Collision& collision, bool trigger) {
    if (trigger)
        Runtime::CallHook(c, "OnTriggerEnter", [&c, &collision] { c.OnTriggerEnter(collision); });
    else
        Runtime::CallHook(c, "OnCollisionEnter", [&c, &collision] { c.OnCollisionEnter(collision); });
}

PhysicsWorld& PhysicsWorld::Current() { return Runtime::Current().Service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Existing() {
    return Runtime::HasCurrent() ? Runtime::Current().FindService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Register(Collider* collider) {
    auto found = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.collider == collider; });
    if (found == _entries.end()) _entries.push_back(Entry{collider});
}

void PhysicsWorld::Unregister(Collider* collider) {
    auto found = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.collider == collider; });
    if (found == _entries.end()) return;
    const auto gone = static_cast<ContactKey>(found - _entries.begin());
    _entries.erase(found);
    ContactSet renumbered;
    renumbered.reserve(_contacts.size());
    for (ContactKey key : _contacts) {
        ContactKey i = key >> 32, j = key & 0xffffffffu;
        if (i == gone || j == gone) continue;
        renumbered.insert(KeyOf(i > gone ? i - 1 : i, j > gone ? j - 1 : j));
    }
    _contacts.swap(renumbered);
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (std::find(_bodies.begin(), _bodies.end(), body) == _bodies.end()) _bodies.push_back(body);
}

void PhysicsWorld::Unregister(Rigidbody* body) { std::erase(_bodies, body); }

std::vector<Collider*> PhysicsWorld::Colliders() const {
    std::vector<Collider*> out;
    out.reserve(_entries.size());
    for (const Entry& e : _entries) out.push_back(e.collider);
    return out;
}

void PhysicsWorld::Step(float dt) {
    std::vector<Ref<Rigidbody>> bodies(_bodies.begin(), _bodies.end());
    for (auto& ref : bodies)
        if (Rigidbody* body = ref.Get()) body->Integrate(_gravity, dt);
    DetectContacts();
}

void PhysicsWorld::DetectContacts() {
    // Which colliders moved or changed since the last test, and where their bounds reach on x.
    const size_t n = _entries.size();
    std::vector<bool> changed(n);
    std::vector<Shape> shapes(n);
    for (size_t i = 0; i < n; ++i) {
        Entry& e = _entries[i];
        shapes[i] = ShapeOf(*e.collider);
        glm::mat4 m = e.collider->GetTransform().LocalToWorldMatrix();
        unsigned version = e.collider->ShapeVersion();
        changed[i] = e.fresh || m != e.lastMatrix || version != e.lastShapeVersion;
        e.lastMatrix = m;
        e.lastShapeVersion = version;
        e.fresh = false;
    }

    // Pairs in which neither collider changed keep their state; every other touching pair is
    // found again by the sweep below. A pair that is not found again has come apart.
    ContactSet next;
    next.reserve(_contacts.size() + 16);
    for (ContactKey key : _contacts)
        if (!changed[key >> 32] && !changed[key & 0xffffffffu]) next.insert(key);

    // Sort and sweep on x: only pairs whose bounds overlap on x are tested exactly.
    std::vector<size_t> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (shapes[i].bounds.radius >= 0) order.push_back(i);
    auto minX = [&](size_t i) { return shapes[i].bounds.center.x - shapes[i].bounds.radius; };
    auto maxX = [&](size_t i) { return shapes[i].bounds.center.x + shapes[i].bounds.radius; };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return minX(a) < minX(b); });

    struct Begin {
        size_t i, j;                    // registration indices, i < j
        ContactTests::Contact contact;  // normal points from j towards i
    };
    std::vector<Begin> begins;
    std::vector<size_t> open;
    for (size_t k : order) {
        const float from = minX(k);
        std::erase_if(open, [&](size_t j) { return maxX(j) < from; });
        for (size_t other : open) {
            if (!changed[k] && !changed[other]) continue;
            const size_t i = std::min(k, other);
            const size_t j = std::max(k, other);
            Collider* a = _entries[i].collider;
            Collider* b = _entries[j].collider;
            if (&a->GetGameObject() == &b->GetGameObject()) continue;  // an object never touches itself
            auto contact = Overlap(shapes[i], shapes[j]);
            if (!contact) continue;
            const ContactKey key = KeyOf(i, j);
            next.insert(key);
            if (!_contacts.contains(key)) begins.push_back({i, j, *contact});
        }
        open.push_back(k);
    }
    _contacts.swap(next);

    // Registration order, as an all-pairs walk would meet them: events go out in a stable order.
    std::sort(begins.begin(), begins.end(),
              [](const Begin& x, const Begin& y) { return std::tie(x.i, x.j) < std::tie(y.i, y.j); });
    std::vector<PendingEvent> events;
    events.reserve(begins.size() * 2);
    for (const Begin& begin : begins) {
        Collider* a = _entries[begin.i].collider;
        Collider* b = _entries[begin.j].collider;
        const bool trigger = a->IsTrigger() || b->IsTrigger();
        events.push_back({a, b, begin.contact, trigger});
        events.push_back({b, a, ContactTests::Contact{begin.contact.point, -begin.contact.normal}, trigger});
    }
    for (const PendingEvent& e : events) Deliver(e, &PhysicsWorld::SendContact);
}

}  // namespace engine
