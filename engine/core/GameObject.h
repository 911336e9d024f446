#pragma once
// A node of the scene: a name, a tag, an active flag, a Transform and the components it owns.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"  // complete here: the templates below call into components
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    /// Creates an object in the runtime's active scene (or under parent, in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    /// The first active object with this name in the loaded scenes, or nullptr.
    static GameObject* Find(std::string_view name);
    /// All active objects with this tag in the loaded scenes.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    [[nodiscard]] Transform& GetTransform() { return _transform; }
    [[nodiscard]] const Transform& GetTransform() const { return _transform; }
    [[nodiscard]] Scene& GetScene() const { return *_scene; }

    [[nodiscard]] const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    /// The object's own active flag.
    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    /// True when this object and all its ancestors are active.
    [[nodiscard]] bool ActiveInHierarchy() const;
    /// Activates or deactivates; components get Awake/OnEnable or OnDisable as the hierarchy changes.
    void SetActive(bool active);

    /// Adds a component; it is injected and awoken at once if the object is active in a running scene.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// The first component of type T (exact or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    /// Searches this object, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Keeps the object (its root) alive across single-mode scene loads.
    void DontDestroyOnLoad();

private:
    friend class Scene;
    friend class Runtime;
    friend class Transform;

    GameObject(std::string name, Scene& scene);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActivation();

    Scene* _scene;
    Transform _transform;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : _transform.Children())
        if (T* t = c->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : _transform.Children())
        for (T* t : c->GetGameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
