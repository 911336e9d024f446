#pragma once
// Base of all behaviour. The runtime calls the lifecycle hooks in this order:
//   Inject (before Awake, once) -> Awake (once, when first active) -> OnEnable
//   -> Start (once, before the first Update; all Starts of a frame run before its Updates)
//   -> FixedUpdate / Update / LateUpdate every frame while active and enabled
//   -> OnDisable -> OnDestroy.
// OnApplicationPause and OnApplicationQuit reach every awoken component of an active object.
// Ties are decided by ExecutionOrder (lower first), then by creation order.
#include <vector>

#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"

namespace engine {

class GameObject;
class Transform;
class Container;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    /// The object this component is attached to.
    [[nodiscard]] GameObject& GetGameObject() const { return *_gameObject; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] const std::string& Name() const override;

    [[nodiscard]] bool Enabled() const { return _enabled; }
    /// Enables or disables per-frame calls; fires OnEnable / OnDisable when the effective state changes.
    void SetEnabled(bool enabled);
    /// True when enabled and its object is active in the hierarchy of an activated scene.
    [[nodiscard]] bool IsActiveAndEnabled() const;

    /// Lower values run earlier within each lifecycle phase.
    [[nodiscard]] int ExecutionOrder() const { return _executionOrder; }

    /// Ties a subscription to this component's life: it is disposed when the component is destroyed.
    void Own(Subscription subscription) { _owned.push_back(std::move(subscription)); }

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;
    /// Sets the execution order; call it from the constructor.
    void SetExecutionOrder(int order) { _executionOrder = order; }

    // Lifecycle hooks. Only the runtime (and the physics world's contact events) calls them, so an
    // override stays protected too: scripts/check-layers.sh fails on a public one. Tests drive them
    // through Runtime::Step and activation, or through tests/support/ComponentTestAccess.h.
    virtual void Inject(Container&) {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(const Collision&) {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class PhysicsWorld;
    friend struct ComponentTestAccess;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _injected = false;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;  // OnEnable fired and not yet matched by OnDisable
    int _executionOrder = 0;
    unsigned long long _sequence = 0;
    std::vector<Subscription> _owned;
};

}  // namespace engine

// Component::GetComponent is defined there, after GameObject; including either header gives both.
#include "engine/core/GameObject.h"
