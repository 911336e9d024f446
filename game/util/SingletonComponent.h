#pragma once
// Base of components of which one instance is in use per type, found in the loaded scenes or made
// on demand. Lookup (Instance):
//   1. none once the app is quitting; 2. the remembered instance;
//   3. else the first active T in the loaded scenes is remembered (possibly none);
//   4. with two or more active T, that first one is yielded and nothing else happens;
//   5. a found one is yielded; 6. else, under the lock, a new object "<full type name> (singleton)"
//      gets a T and is marked to survive scene changes.
// Only an object made in step 6 survives a scene change; a found one lives and dies with its scene.
//
// The derived type names itself for step 6 with `static constexpr const char* FullTypeName`.
// The remembered instance and the quitting flag are a service of the running engine, so a fresh
// Runtime (a test) starts with fresh ones.
// Warning: the static Destroy() hides engine::Object::Destroy in derived classes; call that one as
// engine::Object::Destroy(...).
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Aquarium {

template <class T>
class SingletonComponent : public engine::Component {
public:
    /// The instance in use, found or made on demand; nullptr once the app is quitting.
    static T* Instance() {
        State& s = engine::Runtime::Current().Service<State>();
        if (s.applicationIsQuitting) return nullptr;
        if (T* t = s.instance.Get()) return t;
        engine::Runtime& rt = engine::Runtime::Current();
        s.instance = rt.FindObjectOfType<T>();
        if (rt.FindObjectsOfType<T>().size() >= 2) return s.instance.Get();
        if (T* t = s.instance.Get()) return t;
        // The app is quitting even if no T heard it: making an object now would outlive the teardown.
        if (rt.IsShutDown()) return nullptr;
        std::lock_guard lock(s.syncObj);
        engine::GameObject* go = engine::GameObject::Create(std::string(T::FullTypeName) + " (singleton)");
        // Moved before the component is added, so it wakes in the always-running persistent scene
        // even when the lookup happens while a scene is still being activated.
        go->DontDestroyOnLoad();
        s.instance = go->AddComponent<T>();
        return s.instance.Get();
    }
    /// Forgets the instance; the component and its object are left running.
    static void Destroy() {
        if (State* s = engine::Runtime::CurrentService<State>()) s->instance = nullptr;
    }
    /// True once the app has begun to quit (and with no runtime alive).
    static bool ApplicationIsQuitting() {
        State* s = engine::Runtime::CurrentService<State>();
        return !s || s->applicationIsQuitting;
    }

protected:
    /// Any component of the type being destroyed forgets the instance. A derived type that
    /// overrides this replaces that step.
    void OnDestroy() override { Destroy(); }
    void OnApplicationQuit() override {
        if (State* s = engine::Runtime::CurrentService<State>()) s->applicationIsQuitting = true;
    }

private:
    struct State {
        engine::Ref<T> instance;
        std::mutex syncObj;
        bool applicationIsQuitting = false;
    };
};

}  // namespace Aquarium
