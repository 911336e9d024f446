#pragma once
// The engine's frame loop and the owner of all engine state: scenes, the component registry,
// game time, deferred destruction, frame-phase callbacks and coroutines.
//
// One frame (Step):
//   Main-loop workers' jobs (engine/core/Worker.h; none in a threaded build) -> posted calls
//   (Post, from any thread; those queued before the frame began) -> Input callbacks
//   -> background scene loads (one step) -> fixed steps (FixedUpdate, then
//   Physics callbacks, every 0.02 s of game time) -> Start of every pending component ->
//   Update -> AfterUpdate callbacks (coroutines, timers) -> LateUpdate -> Render callbacks
//   -> EndOfFrame callbacks -> deferred destroys are applied.
// Walks tolerate changes: a component destroyed during a walk gets no further calls; one added
// during a walk starts in the next Start phase.
// A lifecycle hook that throws is logged with its object name, component type and the exception
// text, and the walk goes on with the next component (CallHook below); a frame-phase callback
// (a timer, the renderer) that throws is logged with its phase and the phase goes on.
//
// Threads: see engine/core/Threading.h. The runtime belongs to the thread that made it; Post,
// PostToCurrent and PostQueue are the only members safe to call from other threads.
//
// Exactly one Runtime exists at a time; Runtime::Current() reaches it. Tests build their own.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/async/CoroutineScheduler.h"
#include "engine/core/MainLoopQueue.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threading.h"
#include "engine/di/Container.h"
#include "engine/reactive/Subscription.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;

enum class FramePhase { Input, Physics, AfterUpdate, Render, EndOfFrame };

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The live runtime. Calling it with none alive is a programming error.
    static Runtime& Current();
    static bool HasCurrent();

    /// Queues fn to run on the main loop at the start of the next frame. Thread-safe; dropped once
    /// the runtime has shut down.
    void Post(std::function<void()> fn) { _posted->Post(std::move(fn)); }
    /// Post on the live runtime, from any thread. False (fn dropped) when no runtime is alive.
    static bool PostToCurrent(std::function<void()> fn);
    /// A handle a worker may keep: posting through it after the runtime is gone is dropped.
    [[nodiscard]] std::weak_ptr<MainLoopQueue> PostQueue() const { return _posted; }

    /// Runs one frame that advances game time by deltaTime seconds.
    void Step(float deltaTime);

    [[nodiscard]] float DeltaTime() const { return _deltaTime; }
    [[nodiscard]] double GameTime() const { return _gameTime; }
    [[nodiscard]] long long FrameCount() const { return _frameCount; }
    static constexpr float FixedDeltaTime = 0.02f;

    [[nodiscard]] SceneManager& Scenes() { return _scenes; }
    /// The container every scene container falls back to.
    [[nodiscard]] Container& ProjectContainer() { return _projectContainer; }
    [[nodiscard]] CoroutineScheduler& Coroutines() { return _coroutines; }

    /// The runtime's one instance of service T (input state, renderers, physics, registries...),
    /// made on first use with T() or T(Runtime&) and destroyed with the runtime, after its scenes,
    /// in the reverse order of creation. Main loop only. Static facades (Input::, Screen::) reach
    /// their state through this, so a new runtime always starts from fresh services.
    template <class T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Runtime&>)
            made = std::make_unique<T>(*this);
        else
            made = std::make_unique<T>();
        T* raw = made.get();
        _services.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(made))});
        return *raw;
    }
    /// The service T if it was made already, else nullptr.
    template <class T>
    T* FindService() const {
        for (auto& s : _services)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.instance.get());
        return nullptr;
    }
    /// Service<T>() of the current runtime, or nullptr when no runtime is alive.
    template <class T>
    static T* CurrentService() {
        return HasCurrent() ? &Current().Service<T>() : nullptr;
    }

    /// Registers a callback for a frame phase; lower order runs first. Dropping the handle removes it.
    [[nodiscard]] Subscription AddFrameCallback(FramePhase phase, std::function<void()> callback, int order = 0);

    /// The first component of type T on an active object of the loaded scenes, or nullptr.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : SearchOrder(includeInactive))
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : SearchOrder(includeInactive))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    /// Sends OnApplicationPause(paused) to every awoken component of an active object.
    void SetApplicationPaused(bool paused);
    [[nodiscard]] bool ApplicationPaused() const { return _paused; }
    /// Asks the frame loop to stop after the current frame.
    void RequestQuit() { _quitRequested = true; }
    [[nodiscard]] bool QuitRequested() const { return _quitRequested; }
    /// The normal quit path: OnApplicationQuit to every awoken active component, then every
    /// scene is destroyed. Safe to call more than once.
    void Shutdown();
    [[nodiscard]] bool IsShutDown() const { return _shutDown; }

    /// Calls a lifecycle hook of c. If it throws, the failure is logged with the object's name, the
    /// component's type and the exception text, and the caller goes on: one broken component never
    /// stops the frame. Only the runtime's own walks (and the physics contacts) go through here; a
    /// direct call of the same method still lets the error reach its caller.
    template <class F>
    static void CallHook(Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (...) {
            ReportHookFailure(c, hook, std::current_exception());
        }
    }
    static void ReportHookFailure(Component& c, const char* hook, std::exception_ptr error);

private:
    struct Callback {
        int order;
        unsigned long long id;
        std::function<void()> fn;
    };
    struct CallbackTable {
        std::map<FramePhase, std::vector<Callback>> phases;
        unsigned long long nextId = 1;
    };
    struct PendingDestroy {
        std::shared_ptr<ObjectControl> control;
        double due;
    };

    // Engine-internal: reached through Object::Destroy, GameObject, SceneManager and
    // ConstructionScope, never by game code.
    void ScheduleDestroy(Object* object, float delaySeconds);
    void DestroyNow(Object* object);
    void RegisterComponent(Component* component);
    /// Injects and awakens a component whose object became active (or was just added).
    void Activate(Component* component);
    /// Runs Inject with its scene's container (the project's before the scene is activated), once.
    void InjectOnce(Component* component);
    /// Runs OnEnable/OnDisable when a component's effective activity changed.
    void ApplyEnabledState(Component* component);
    /// Defers Awake/OnEnable of components created while the scope is open (template building).
    void BeginConstruction() { ++_constructionDepth; }
    void EndConstruction();
    [[nodiscard]] bool Constructing() const { return _constructionDepth > 0; }
    /// Awakens a freshly built scene: container, injection, Awake and OnEnable in order.
    void ActivateScene(Scene& scene);
    /// Destroys all objects of a scene (callbacks now, memory at the end of the frame).
    void DestroySceneObjects(Scene& scene);
    /// Frees objects destroyed earlier; only at safe points.
    void CollectGarbage();

    std::vector<Component*> SearchOrder(bool includeInactive) const;
    void RunPhase(FramePhase phase);
    void SortRegistry();
    void ApplyDueDestroys();
    void DestroyComponent(Component* c, bool detach);
    void DestroyTree(GameObject* go);
    template <class F>
    void ForEachComponent(F&& f);

    struct ServiceSlot {
        std::type_index type;
        std::shared_ptr<void> instance;  // type-erased: deletes as T
    };
    // Declared first so that services outlive everything else the runtime owns.
    std::vector<ServiceSlot> _services;

    std::shared_ptr<MainLoopQueue> _posted = std::make_shared<MainLoopQueue>();
    SceneManager _scenes;
    Container _projectContainer;
    CoroutineScheduler _coroutines;
    std::shared_ptr<CallbackTable> _callbacks = std::make_shared<CallbackTable>();

    std::vector<Component*> _registry;  // nullptr slots are removed at the end of the frame
    bool _registryDirty = false;
    unsigned long long _nextSequence = 1;
    std::vector<Component*> _deferredActivation;
    int _constructionDepth = 0;

    std::vector<PendingDestroy> _pendingDestroys;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;

    float _deltaTime = 0.0f;
    double _gameTime = 0.0;
    double _fixedAccumulator = 0.0;
    long long _frameCount = 0;
    bool _paused = false;
    bool _quitRequested = false;
    bool _shutDown = false;

    friend class Object;
    friend class Component;
    friend class GameObject;
    friend class SceneManager;
    friend class ConstructionScope;
};

/// Defers Awake/OnEnable of everything created in its scope until the scope ends, so that a
/// template's fields are all set before its components wake.
class ConstructionScope {
public:
    ConstructionScope() { Runtime::Current().BeginConstruction(); }
    ~ConstructionScope() { Runtime::Current().EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine
