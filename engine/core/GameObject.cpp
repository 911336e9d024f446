/*
 * Creates and finds scene objects, and turns changes of active flag, parent or scene into
 * component activation. Such changes meet in RefreshActivation, which walks the subtree and has
 * the runtime wake or reconcile each living component. In a scene that is not yet activated the
 * walk does nothing, so objects can be assembled there before their hooks run.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : Object(std::move(name)), _scene(&scene), _transform(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->GetGameObject().GetScene() : Runtime::Current().Scenes().ActiveScene();
    return scene.CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* s : Runtime::Current().Scenes().LoadedScenes())
        if (GameObject* go = s->Find(name)) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : Runtime::Current().Scenes().LoadedScenes())
        for (GameObject* go : s->Objects())
            if (go->ActiveInHierarchy() && go->CompareTag(tag)) out.push_back(go);
    return out;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->GetGameObject()._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActivation();
}

void GameObject::OnParentChanged() {
    // The new parent's activity may differ from the old one's.
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    // Each component reconciles its own OnEnable/OnDisable state, so this is idempotent.
    if (!_scene->IsActivated()) return;
    Runtime& rt = Runtime::Current();
    // The subtree is listed before any hook runs, so a hook that reparents or creates objects does
    // not disturb this loop.
    std::vector<GameObject*> subtree{this};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->_transform.Children()) subtree.push_back(&c->GetGameObject());
    for (GameObject* go : subtree) {
        // Indexed, with the size read again each time, because a hook may add components and
        // reallocate the vector.
        for (size_t i = 0; i < go->_components.size(); ++i) {
            Component* c = go->_components[i].get();
            if (!c->IsAlive()) continue;
            // Activity is checked per component since an earlier hook may have switched the object
            // off. Components already awoken, or on an inactive object, only have their enabled
            // state reconciled.
            if (go->ActiveInHierarchy() && !c->_awoken)
                rt.Activate(c);
            else
                rt.ApplyEnabledState(c);
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The back pointer and ownership must be in place before activation, because Awake may already
    // use the object or look up this component.
    c->_gameObject = this;
    _components.push_back(std::move(component));
    Runtime& rt = Runtime::Current();
    rt.RegisterComponent(c);
    if (_scene->IsActivated() && ActiveInHierarchy()) rt.Activate(c);
}

void GameObject::DontDestroyOnLoad() {
    GameObject& root = _transform.Root().GetGameObject();
    Scene& target = Runtime::Current().Scenes().PersistentScene();
    if (root._scene == &target) return;
    Scene& from = *root._scene;
    std::vector<GameObject*> subtree{&root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->_transform.Children()) subtree.push_back(&c->GetGameObject());
    for (GameObject* go : subtree) {
        for (auto it = from._objects.begin(); it != from._objects.end(); ++it) {
            if (it->get() == go) {
                target._objects.push_back(std::move(*it));
                // Erasing invalidates the iterator, hence the break. Only the owning pointer
                // moved, so the addresses in subtree still hold.
                from._objects.erase(it);
                break;
            }
        }
        // Must precede RefreshActivation, which tests the object's current scene.
        go->_scene = &target;
    }
    // Marked while its scene is still being built: that scene's activation will not see these
    // objects any more, so they wake here, in the running persistent scene.
    if (!from.IsActivated()) root.RefreshActivation();
}

}  // namespace engine
