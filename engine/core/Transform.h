#pragma once
// Position, rotation and scale of a game object in a parent/child hierarchy.
// Conventions: left-handed, +Y up, +Z forward, +X right; rotations are unit quaternions and Euler
// angles are degrees applied Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The game object this transform belongs to.
    [[nodiscard]] GameObject& GetGameObject() const { return *_owner; }

    [[nodiscard]] glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) { _localPosition = p; }
    [[nodiscard]] glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) { _localRotation = glm::normalize(q); }
    [[nodiscard]] glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) { _localScale = s; }
    [[nodiscard]] glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    /// World-space position.
    [[nodiscard]] glm::vec3 Position() const;
    void SetPosition(const glm::vec3& worldPosition);
    /// World-space rotation.
    [[nodiscard]] glm::quat Rotation() const;
    void SetRotation(const glm::quat& worldRotation);
    [[nodiscard]] glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// Approximate world scale (product of local scales; exact without rotated non-uniform parents).
    [[nodiscard]] glm::vec3 LossyScale() const;

    [[nodiscard]] glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    [[nodiscard]] glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    [[nodiscard]] glm::mat4 LocalMatrix() const;
    [[nodiscard]] glm::mat4 LocalToWorldMatrix() const;
    [[nodiscard]] glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    /// Moves by a world-space offset.
    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    /// Rotates by Euler degrees about the object's own axes.
    void Rotate(const glm::vec3& eulerDegrees);
    /// Turns so that forward points at target.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    [[nodiscard]] Transform* Parent() const { return _parent; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] Transform& Root();
    [[nodiscard]] size_t ChildCount() const { return _children.size(); }
    [[nodiscard]] Transform* GetChild(size_t index) const { return _children.at(index); }
    [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
    /// A descendant by name, or by a path of names separated by '/'; nullptr if none.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    /// True if this is ancestor or the same.
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    [[nodiscard]] size_t SiblingIndex() const;
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class Runtime;
    void DetachChild(Transform* child);

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
};

}  // namespace engine
