#pragma once
// The colliders and bodies of the live runtime, stepped in the Physics frame phase (after each
// fixed step's FixedUpdate). Each step integrates the bodies, then looks for pairs of colliders
// that have begun to overlap and sends OnCollisionEnter (or OnTriggerEnter when either is a
// trigger) to every component of both objects, once per contact begin. A pair that separates and
// touches again begins again. Pairs in which neither collider moved or changed since the last step
// keep their state, so static scenery (walls touching walls) never reports anything.
//
// The world is a service of the runtime: made on first use, destroyed with it.
// Broad phase: the bounds are sorted on x and swept, so only pairs that overlap on x are tested
// exactly and the cost stays near linear in the number of colliders while few of them touch.
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace engine {

class Collider;
class Component;
class Rigidbody;
struct Collision;
class Runtime;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the live runtime, created (and hooked into its frame loop) on first use.
    static PhysicsWorld& Current();
    /// The world of the live runtime if one was created, else nullptr.
    static PhysicsWorld* Existing();

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);

    /// Integrates bodies by dt, then detects and reports contact begins.
    void Step(float dt);

    /// Enabled colliders of active objects, in registration order.
    [[nodiscard]] std::vector<Collider*> Colliders() const;
    /// Number of pairs currently touching.
    [[nodiscard]] size_t ContactCount() const { return _contacts.size(); }
    [[nodiscard]] glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& g) { _gravity = g; }

private:
    struct Entry {
        Collider* collider;
        glm::mat4 lastMatrix{0.0f};
        unsigned lastShapeVersion = 0;
        bool fresh = true;  // not yet tested against anything
    };

    void DetectContacts();
    /// Calls c's contact hook (a friend of Component for this alone).
    static void SendContact(Component& c, const Collision& collision, bool trigger);

    Subscription _hook;
    std::vector<Entry> _entries;
    std::vector<Rigidbody*> _bodies;
    // A touching pair as its two entry indices, lower one in the high half. Entries keep their
    // order; removing one renumbers the keys (rare, unlike the per-step lookups this makes cheap).
    using ContactKey = std::uint64_t;
    static ContactKey KeyOf(size_t i, size_t j) {
        return (static_cast<ContactKey>(i) << 32) | static_cast<ContactKey>(j);
    }
    using ContactSet = std::unordered_set<ContactKey>;
    ContactSet _contacts;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
