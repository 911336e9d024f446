#pragma once
// What a contact-begin event tells each of the two objects: the other collider and where they met.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;

/// One contact begin, seen from one side. Pointers are valid for the duration of the callback only.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the other collider's object
    glm::vec3 point{0.0f};               // a world point in the overlap
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // world direction from the other object towards this one
};

}  // namespace engine
