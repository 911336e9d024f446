#pragma once
// Engine-internal: what the renderer draws this runtime (enabled renderers, cameras and lights on
// active objects, in the order they were enabled). A service of the runtime, so every runtime
// starts with empty lists.
#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class Camera;
class Light;
class Renderer;

struct RenderRegistry {
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;

    /// The current runtime's lists, made on first use; nullptr without a runtime.
    static RenderRegistry* Current() { return Runtime::CurrentService<RenderRegistry>(); }
    /// The current runtime's lists if they were made already (for removals: nothing to make).
    static RenderRegistry* Existing() {
        return Runtime::HasCurrent() ? Runtime::Current().FindService<RenderRegistry>() : nullptr;
    }

    template <class T>
    static void Add(std::vector<T*> RenderRegistry::*list, T* item) {
        if (RenderRegistry* r = Current()) {
            auto& all = r->*list;
            if (std::find(all.begin(), all.end(), item) == all.end()) all.push_back(item);
        }
    }
    template <class T>
    static void Remove(std::vector<T*> RenderRegistry::*list, T* item) {
        if (RenderRegistry* r = Existing()) std::erase(r->*list, item);
    }
    template <class T>
    static const std::vector<T*>& All(std::vector<T*> RenderRegistry::*list) {
        static const std::vector<T*> none;
        RenderRegistry* r = Current();
        return r ? r->*list : none;
    }
};

}  // namespace engine
