#pragma once
// A scene owns its game objects. A scene being built in the background is not yet activated: its
// components are neither injected nor awoken until the load completes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string path);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The path the scene was registered under ("Aquarium/Scenes/Game").
    [[nodiscard]] const std::string& Path() const { return _path; }
    /// Creates an object in this scene, under parent if given.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Every live object, in creation order.
    [[nodiscard]] std::vector<GameObject*> Objects() const;
    [[nodiscard]] std::vector<GameObject*> RootObjects() const;
    /// The first object with this name (active only, unless includeInactive), or nullptr.
    [[nodiscard]] GameObject* Find(std::string_view name, bool includeInactive = false) const;
    /// True once the scene is running (injected, awoken).
    [[nodiscard]] bool IsActivated() const { return _activated; }

    /// Adds a binding step of the scene's own settings, run after its installers.
    void AddBindings(std::function<void(Container&)> bind) { _bindings.push_back(std::move(bind)); }
    /// The scene's container (available once the scene is activated).
    [[nodiscard]] Container& GetContainer() { return *_container; }

private:
    friend class Runtime;
    friend class SceneManager;
    friend class GameObject;

    Runtime& _runtime;
    std::string _path;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::function<void(Container&)>> _bindings;
    std::unique_ptr<Container> _container;
    bool _activated = false;
};

}  // namespace engine
