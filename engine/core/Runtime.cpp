/*
 * Drives the game frame by frame and decides when components wake, run and die. A component is
 * registered, then injected, awoken and enabled through Activate, either at once or in a batch
 * when a construction scope closes or its scene is activated; Step later starts it and calls its
 * updates. Destruction has two stages: hooks run and the object is marked dead, then its memory
 * waits in the dead lists until CollectGarbage. Hooks and callbacks may change the registry and
 * callback lists while these are being walked, so the walks go by index or id. Those lists have no
 * lock and belong to the main thread.
 */
#include "engine/core/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Worker.h"
#include "engine/di/Installer.h"

namespace engine {
namespace {

// Not guarded by a lock, so code on other threads goes through Handle() instead.
Runtime* current = nullptr;

// What other threads may read of the live runtime: its thread and its queue. Guarded, because a
// worker may ask while the main thread is making or destroying a runtime.
struct MainLoopHandle {
    std::mutex mutex;
    std::thread::id thread;
    // Weak, so the handle does not keep a dead runtime's queue alive; an expired pointer means
    // that no runtime is alive.
    std::weak_ptr<MainLoopQueue> queue;
};

MainLoopHandle& Handle() {
    static MainLoopHandle handle;
    return handle;
}

// The demangled text is allocated with malloc, hence the free, which accepts null. If demangling
// fails, the raw type name is returned.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return out;
}

const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "Input";
        case FramePhase::Physics:
            return "Physics";
        case FramePhase::AfterUpdate:
            return "AfterUpdate";
        case FramePhase::Render:
            return "Render";
        case FramePhase::EndOfFrame:
            return "EndOfFrame";
    }
    return "frame";
}

}  // namespace

// With no runtime alive the answer is false on any thread, because the destructor resets the
// queue. After Shutdown alone it is still true on the owning thread.
bool OnMainThread() {
    auto& h = Handle();
    std::lock_guard lock(h.mutex);
    return !h.queue.expired() && h.thread == std::this_thread::get_id();
}

// Members are built before the check, so their constructors cannot reach this runtime through
// Current(). When the check throws, the destructor body does not run and the first runtime stays
// current.
Runtime::Runtime() : _scenes(*this) {
    if (current) throw std::logic_error("a Runtime already exists");
    current = this;
    auto& h = Handle();
    std::lock_guard lock(h.mutex);
    h.thread = std::this_thread::get_id();
    h.queue = _posted;
}

// The handle is cleared first so that PostToCurrent stops finding the queue; closing the queue
// then covers threads that already hold it. OnApplicationQuit is not sent from here: that takes a
// call to Shutdown beforehand.
Runtime::~Runtime() {
    {
        auto& h = Handle();
        std::lock_guard lock(h.mutex);
        h.queue.reset();
        h.thread = {};
    }
    _posted->Close();  // workers holding the queue now post into nothing
    _coroutines.CancelAll();
    _scenes.UnloadAll();
    CollectGarbage();
    // Callbacks go before the services, so whatever they captured is released while the services
    // still exist. A Subscription dropped later finds an empty list and does nothing.
    _callbacks->phases.clear();
    // Services die in the reverse order of their creation, while Current() still reaches the runtime.
    while (!_services.empty()) _services.pop_back();
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("no engine Runtime is alive");
    return *current;
}

bool Runtime::HasCurrent() { return current != nullptr; }

// The strong reference taken under the lock keeps the queue alive through Post, even if the
// runtime is destroyed in between. The handle's mutex is already released by then.
bool Runtime::PostToCurrent(std::function<void()> fn) {
    std::shared_ptr<MainLoopQueue> queue;
    {
        auto& h = Handle();
        std::lock_guard lock(h.mutex);
        queue = h.queue.lock();
    }
    return queue && queue->Post(std::move(fn));
}

void Runtime::ReportHookFailure(Component& c, const char* hook, std::exception_ptr error) {
    // Stays as it is when the exception does not derive from std::exception; rethrowing is the way
    // to find that out from an exception_ptr.
    std::string what = "a non-standard exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string object = c._gameObject ? c._gameObject->Name() : std::string("?");
    // For example "Door.Update on 'Gate' threw: no key (the frame goes on without it)". typeid on
    // the reference gives the component's dynamic type, not Component.
    Log::Error(TypeName(typeid(c)) + "." + hook + " on '" + object + "' threw: " + what +
               " (the frame goes on without it)");
}

// The count is taken once, so with 3 slots at the start a component appended by f lands in slot 3
// and is not visited in this walk. The second bound guards against a registry that has shrunk.
template <class F>
void Runtime::ForEachComponent(F&& f) {
    // Index walk: slots may be cleared or appended while f runs.
    size_t n = _registry.size();
    for (size_t i = 0; i < n && i < _registry.size(); ++i)
        if (Component* c = _registry[i]) f(c);
}

void Runtime::Step(float deltaTime) {
    _deltaTime = deltaTime;
    // Advanced before any hook or callback runs, so all of them see the time at the end of this
    // step.
    _gameTime += deltaTime;
    _coroutines.BeginFrame();
    Worker::RunMainLoopSlices();  // a build without threads: what the workers post is drained next
    _posted->Drain();
    RunPhase(FramePhase::Input);
    _scenes.StepLoads();

    _fixedAccumulator += deltaTime;
    // Leftover time carries over: a 0.05 s frame runs two fixed steps and keeps about 0.01, and a
    // second such frame then runs three. The small tolerance lets a sum that rounding left just
    // short of a step still count. There is no cap, so a 1 s frame runs 50 steps.
    while (_fixedAccumulator + 1e-7 >= FixedDeltaTime) {
        _fixedAccumulator -= FixedDeltaTime;
        ForEachComponent([](Component* c) {
            if (c->_started && c->IsActiveAndEnabled()) CallHook(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
        });
        RunPhase(FramePhase::Physics);
    }

    // Must stay between walks, since dropping null slots shifts the indices. A component
    // registered after this point stays at the end of the list until the next frame's sort,
    // whatever its execution order.
    SortRegistry();
    for (size_t i = 0; i < _registry.size(); ++i) {  // includes components started meanwhile
        Component* c = _registry[i];
        if (c && c->_awoken && !c->_started && c->IsActiveAndEnabled()) {
            // Set before the call, so a Start that throws is not repeated and the component still
            // gets its updates.
            c->_started = true;
            CallHook(*c, "Start", [c] { c->Start(); });
        }
    }
    ForEachComponent([](Component* c) {
        if (c->_started && c->IsActiveAndEnabled()) CallHook(*c, "Update", [c] { c->Update(); });
    });
    _coroutines.ResumeAfterUpdate(_gameTime);
    RunPhase(FramePhase::AfterUpdate);
    ForEachComponent([](Component* c) {
        if (c->_started && c->IsActiveAndEnabled()) CallHook(*c, "LateUpdate", [c] { c->LateUpdate(); });
    });
    RunPhase(FramePhase::Render);
    _coroutines.ResumeEndOfFrame();
    RunPhase(FramePhase::EndOfFrame);

    // Done after the last phase, so an object whose destruction was requested during the frame
    // stays alive through the rest of it.
    ApplyDueDestroys();
    CollectGarbage();
    // Counted at the end: code running inside the first Step reads 0.
    ++_frameCount;
}

Subscription Runtime::AddFrameCallback(FramePhase phase, std::function<void()> callback, int order) {
    auto& list = _callbacks->phases[phase];
    unsigned long long id = _callbacks->nextId++;
    Callback cb{order, id, std::move(callback)};
    // upper_bound places the new entry after those of equal order, so equals run in the order they
    // were added: adding order 0 to {0, 0, 5} inserts at index 2.
    auto pos = std::upper_bound(list.begin(), list.end(), cb,
                                [](const Callback& a, const Callback& b) { return a.order < b.order; });
    list.insert(pos, std::move(cb));
    // The handle holds the table weakly and finds its entry by id. It may therefore outlive the
    // runtime, and it still works after other entries have moved.
    std::weak_ptr<CallbackTable> weak = _callbacks;
    return Subscription([weak, phase, id] {
        if (auto table = weak.lock()) {
            auto& l = table->phases[phase];
            l.erase(std::remove_if(l.begin(), l.end(), [id](const Callback& c) { return c.id == id; }), l.end());
        }
    });
}

void Runtime::RunPhase(FramePhase phase) {
    auto it = _callbacks->phases.find(phase);
    if (it == _callbacks->phases.end() || it->second.empty()) return;
    // Ids are copied up front, so a callback added during the phase first runs the next time the
    // phase does.
    std::vector<unsigned long long> ids;
    for (auto& c : it->second) ids.push_back(c.id);
    auto table = _callbacks;  // keep alive while callbacks run
    for (auto id : ids) {
        // Looked up afresh for each id, because the previous callback may have added or removed
        // entries and so invalidated iterators.
        auto& live = table->phases[phase];
        auto found = std::find_if(live.begin(), live.end(), [id](const Callback& c) { return c.id == id; });
        if (found == live.end()) continue;  // removed by an earlier callback
        // A copy, because the callback may drop its own Subscription, which would destroy the
        // stored function while it is running.
        auto fn = found->fn;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("A ") + PhaseName(phase) + " callback threw: " + e.what() +
                       " (the frame goes on without it)");
        } catch (...) {
            Log::Error(std::string("A ") + PhaseName(phase) + " callback threw a non-standard exception");
        }
    }
}

void Runtime::RegisterComponent(Component* c) {
    c->_sequence = _nextSequence++;
    if (!_registry.empty()) {
        Component* last = nullptr;
        // Null slots at the end are skipped to find the last live component. Comparing with that
        // one is enough while the list is sorted: after orders 0 and 10, adding 5 marks it dirty,
        // while adding 10 does not, since sequence numbers only grow.
        for (auto it = _registry.rbegin(); it != _registry.rend() && !last; ++it) last = *it;
        if (last && last->ExecutionOrder() > c->ExecutionOrder()) _registryDirty = true;
    }
    _registry.push_back(c);
}

void Runtime::SortRegistry() {
    _registry.erase(std::remove(_registry.begin(), _registry.end(), nullptr), _registry.end());
    if (!_registryDirty) return;
    // Lower execution order comes first; equal orders fall back to registration sequence.
    std::stable_sort(_registry.begin(), _registry.end(), [](const Component* a, const Component* b) {
        if (a->_executionOrder != b->_executionOrder) return a->_executionOrder < b->_executionOrder;
        return a->_sequence < b->_sequence;
    });
    _registryDirty = false;
}

void Runtime::Activate(Component* c) {
    if (Constructing()) {
        _deferredActivation.push_back(c);
        return;
    }
    Scene& scene = c->_gameObject->GetScene();
    if (!scene.IsActivated()) return;  // woken with its scene
    InjectOnce(c);
    // Inject may have destroyed the component or deactivated its object. On an inactive object the
    // component is now injected but not awoken, which is left to a later call. The component's own
    // enabled state does not hold back Awake.
    if (!c->IsAlive() || !c->_gameObject->ActiveInHierarchy()) return;
    if (!c->_awoken) {
        c->_awoken = true;
        CallHook(*c, "Awake", [c] { c->Awake(); });
    }
    // Awake may have destroyed or disabled the component, so its state is read again here.
    if (c->IsAlive()) ApplyEnabledState(c);
}

void Runtime::InjectOnce(Component* c) {
    if (c->_injected) return;
    // Set before the call, so an Inject that throws is not tried again.
    c->_injected = true;
    Scene& scene = c->_gameObject->GetScene();
    Container& from = scene._container ? *scene._container : _projectContainer;
    CallHook(*c, "Inject", [c, &from] { c->Inject(from); });
}

// Compares the wanted state with the last one reported, so repeated calls send nothing and
// OnEnable and OnDisable alternate. Requiring _awoken keeps OnEnable from coming before Awake. The
// flag changes before the hook, so a nested call from inside it sees the new state.
void Runtime::ApplyEnabledState(Component* c) {
    bool want = c->_awoken && c->IsActiveAndEnabled();
    if (want && !c->_onEnableCalled) {
        c->_onEnableCalled = true;
        CallHook(*c, "OnEnable", [c] { c->OnEnable(); });
    } else if (!want && c->_onEnableCalled) {
        c->_onEnableCalled = false;
        CallHook(*c, "OnDisable", [c] { c->OnDisable(); });
    }
}

void Runtime::EndConstruction() {
    // Scopes nest: closing an inner one takes the depth from 2 to 1 and leaves the batch to the
    // outermost.
    if (--_constructionDepth > 0) return;
    // Held as Refs so that a component destroyed by an earlier hook is skipped. The list is
    // emptied before any hook runs, so a scope opened inside a hook collects its own batch.
    std::vector<Ref<Component>> batch(_deferredActivation.begin(), _deferredActivation.end());
    _deferredActivation.clear();
    // Inject the whole batch before anything wakes, so Awake may use what a sibling was given.
    for (auto& r : batch)
        if (Component* c = r.Get(); c && c->_gameObject->GetScene().IsActivated()) InjectOnce(c);
    for (auto& r : batch)
        if (Component* c = r.Get()) Activate(c);
}

void Runtime::ActivateScene(Scene& scene) {
    scene._container = std::make_unique<Container>(&_projectContainer);
    // Gathered first and run afterwards, because an installer may create objects and so change the
    // lists being walked. Installers and bindings are not wrapped in CallHook: an exception from
    // them leaves the scene unactivated and reaches the caller.
    std::vector<Installer*> installers;
    for (auto& go : scene._objects)
        for (auto& c : go->_components)
            if (auto* installer = dynamic_cast<Installer*>(c.get())) installers.push_back(installer);
    for (Installer* installer : installers) installer->InstallBindings(*scene._container);
    for (auto& bind : scene._bindings) bind(*scene._container);
    // Set only after the bindings, so components they create are not woken one by one but join the
    // ordered batch below.
    scene._activated = true;
    // Collected after the bindings ran: they may have created objects of their own.
    std::vector<Component*> all;
    for (auto& go : scene._objects)
        for (auto& c : go->_components) all.push_back(c.get());
    std::stable_sort(all.begin(), all.end(), [](const Component* a, const Component* b) {
        if (a->_executionOrder != b->_executionOrder) return a->_executionOrder < b->_executionOrder;
        return a->_sequence < b->_sequence;
    });
    std::vector<Ref<Component>> refs(all.begin(), all.end());
    // All components are injected before the first Awake, as in EndConstruction.
    for (auto& r : refs)
        if (Component* c = r.Get()) InjectOnce(c);
    for (auto& r : refs)
        if (Component* c = r.Get()) Activate(c);
}

void Runtime::ScheduleDestroy(Object* object, float delaySeconds) {
    // A negative delay counts as zero. At game time 10, a delay of 2.5 gives a due time of 12.5.
    // The shared control block lets the entry outlast the object, and a second request for the
    // same object is skipped once the first has killed it.
    _pendingDestroys.push_back({object->Control(), _gameTime + std::max(0.0f, delaySeconds)});
}

void Runtime::ApplyDueDestroys() {
    std::vector<PendingDestroy> batch;
    // Swapped out because the hooks may schedule more destroys; those wait for the next frame's
    // pass, even with no delay.
    batch.swap(_pendingDestroys);
    for (auto& p : batch) {
        if (!p.control->alive) continue;
        if (p.due <= _gameTime + 1e-9)
            DestroyNow(p.control->object);
        else
            _pendingDestroys.push_back(p);
    }
}

void Runtime::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyTree(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponent(c, true);
}

void Runtime::DestroyComponent(Component* c, bool detach) {
    if (!c->IsAlive()) return;
    if (c->_onEnableCalled) {
        c->_onEnableCalled = false;
        CallHook(*c, "OnDisable", [c] { c->OnDisable(); });
    }
    // A component that never woke gets no OnDestroy. It still counts as alive while the hook runs.
    if (c->_awoken) CallHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
    c->_owned.clear();
    c->Control()->alive = false;
    auto slot = std::find(_registry.begin(), _registry.end(), c);
    // Emptied rather than erased, so that a walk in progress keeps its indices.
    if (slot != _registry.end()) *slot = nullptr;
    // DestroyTree passes false: there the components stay in their object and are freed along with
    // it.
    if (!detach) return;
    auto& list = c->_gameObject->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            // Ownership moves to the dead list instead of ending here, since the call may have
            // come from one of this component's own methods.
            _deadComponents.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void Runtime::DestroyTree(GameObject* root) {
    if (!root->IsAlive()) return;
    std::vector<GameObject*> subtree{root};
    // Breadth first, with the list growing as it is walked: a root A with children B and C, and D
    // under B, gives A, B, C, D. Parents therefore get their hooks before their children.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* t : subtree[i]->_transform.Children()) subtree.push_back(&t->GetGameObject());
    for (GameObject* go : subtree) {
        for (size_t i = 0; i < go->_components.size(); ++i) DestroyComponent(go->_components[i].get(), false);
        go->Control()->alive = false;
    }
    // Only the root is unlinked; links inside the subtree stay, as all of it dies together.
    if (Transform* parent = root->_transform.Parent()) {
        parent->DetachChild(&root->_transform);
        root->_transform._parent = nullptr;
    }
    for (GameObject* go : subtree) {
        auto& objs = go->_scene->_objects;
        for (auto it = objs.begin(); it != objs.end(); ++it) {
            if (it->get() == go) {
                _deadObjects.push_back(std::move(*it));
                objs.erase(it);
                break;
            }
        }
    }
}

void Runtime::DestroySceneObjects(Scene& scene) {
    // RootObjects returns a copy, so DestroyTree can remove entries from the scene meanwhile. A
    // root already destroyed by another's hook is still in memory and fails the IsAlive check.
    for (GameObject* root : scene.RootObjects()) DestroyTree(root);
}

void Runtime::CollectGarbage() {
    // A task's locals may use its owner: destroy orphaned tasks while the owners still exist.
    _coroutines.CancelOrphaned();
    // Components go first, while the game objects they point to still exist.
    _deadComponents.clear();
    _deadObjects.clear();
}

// Scenes come in load order, then objects in creation order. A disabled component on an active
// object is included, as only the object's state is tested.
std::vector<Component*> Runtime::SearchOrder(bool includeInactive) const {
    std::vector<Component*> out;
    for (Scene* s : const_cast<SceneManager&>(_scenes).LoadedScenes())
        for (auto& go : s->_objects) {
            if (!go->IsAlive() || (!includeInactive && !go->ActiveInHierarchy())) continue;
            for (auto& c : go->_components)
                if (c->IsAlive()) out.push_back(c.get());
        }
    return out;
}

void Runtime::SetApplicationPaused(bool paused) {
    // Step does not read this flag, so pausing by itself does not stop game time.
    _paused = paused;
    ForEachComponent([paused](Component* c) {
        if (c->_awoken && c->IsAlive() && c->_gameObject->ActiveInHierarchy())
            CallHook(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    });
}

void Runtime::Shutdown() {
    if (_shutDown) return;
    // Set first, so a hook that calls Shutdown again returns at once. Services and frame callbacks
    // stay until the destructor.
    _shutDown = true;
    _posted->Close();
    ForEachComponent([](Component* c) {
        if (c->_awoken && c->IsAlive() && c->_gameObject->ActiveInHierarchy())
            CallHook(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    });
    _coroutines.CancelAll();
    _scenes.UnloadAll();
    CollectGarbage();
}

}  // namespace engine
