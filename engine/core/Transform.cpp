/*
 * Works out world poses on demand by climbing the parent chain. Nothing is cached, so a local
 * change shows in all descendants at once, and a read costs more the deeper the object sits. World
 * setters convert into the parent's space and store local values only. SetParent keeps the two
 * sides of a link, the parent pointer and the parent's child list, in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {

glm::vec3 Transform::LocalEulerAngles() const { return Mathf::ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { _localRotation = Mathf::Euler(d); }

// Builds translation * rotation * scale, so a point is scaled first, then rotated, then moved.
// With scale 2, position (5,0,0) and no rotation, the point (1,0,0) lands at (7,0,0).
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return _parent ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(const glm::vec3& p) { _localPosition = _parent ? _parent->InverseTransformPoint(p) : p; }

glm::quat Transform::Rotation() const {
    // Normalizing at each level stops rounding errors from building up along a deep chain.
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the local one is inverse(parent) * q; quaternion
    // products do not commute, so the order matters.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : glm::normalize(q);
}

glm::vec3 Transform::EulerAngles() const { return Mathf::ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Mathf::Euler(d)); }

glm::vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // The new turn is multiplied on the right, which makes it act about the object's own axes; on
    // the left it would act about the parent's.
    _localRotation = glm::normalize(_localRotation * Mathf::Euler(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    SetRotation(Mathf::LookRotation(target - Position(), worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    // Root and the world getters climb until they meet a null parent, so a cycle would keep them
    // going forever.
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before the links change, because these getters go through
    // _parent.
    glm::vec3 pos = Position();
    glm::quat rot = Rotation();
    glm::vec3 scale = LossyScale();
    if (_parent) _parent->DetachChild(this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // Divides the old world scale by the new parent's: 6 under a parent of 2 stores 3. An axis
        // where the parent's scale is 0 keeps the undivided value, which avoids a division by
        // zero.
        glm::vec3 ps = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        _localScale = glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    // Runs in both modes once links and pose are settled; the early returns above skip it.
    _owner->OnParentChanged();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

// Each name is matched against direct children only. For "a/b" the head is "a" and "b" is looked
// up beneath it; if that fails, the next sibling named "a" is tried.
Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->GetGameObject().Name() == head) {
            if (slash == std::string_view::npos) return c;
            if (Transform* found = c->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
    if (!_parent) return;
    auto& s = _parent->_children;
    // The other siblings keep their order: moving a to the end of [a, b, c] gives [b, c, a].
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

void Transform::DetachChild(Transform* child) {
    _children.erase(std::remove(_children.begin(), _children.end(), child), _children.end());
}

}  // namespace engine
