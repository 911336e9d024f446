/*
 * Owns a scene's objects in creation order and answers lookups by walking that list and skipping
 * objects that are no longer alive; the pointers handed out are non-owning.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string path) : _runtime(runtime), _path(std::move(path)) {}

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), *this));
    GameObject* raw = go.get();
    _objects.push_back(std::move(go));
    if (parent) raw->GetTransform().SetParent(parent, false);
    return raw;
}

// The result is a snapshot, so creating objects while walking it does not disturb the walk.
std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    for (auto& o : _objects)
        if (o->IsAlive()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (o->IsAlive() && !o->GetTransform().Parent()) out.push_back(o.get());
    return out;
}

// Names need not be unique: of two matching objects the one created first wins.
GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
    for (auto& o : _objects)
        if (o->IsAlive() && o->Name() == name && (includeInactive || o->ActiveInHierarchy())) return o.get();
    return nullptr;
}

}  // namespace engine
