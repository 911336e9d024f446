#pragma once
// Overlap tests between world-space shapes, each giving a contact point when the shapes touch.
// Touching surfaces (distance exactly 0) count as overlapping.
#include <glm/glm.hpp>
#include <optional>

#include "engine/physics/Collider.h"

namespace engine::ContactTests {

/// Where two shapes meet: a point in the overlap and the direction from b towards a.
struct Contact {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

/// The closest point of the box to p (p itself when inside).
glm::vec3 ClosestPoint(const WorldBox& box, const glm::vec3& p);

std::optional<Contact> SphereSphere(const WorldSphere& a, const WorldSphere& b);
std::optional<Contact> SphereBox(const WorldSphere& a, const WorldBox& b);
/// Separating-axis test over the 15 axes of two oriented boxes.
std::optional<Contact> BoxBox(const WorldBox& a, const WorldBox& b);

/// Ray (unit direction) against a sphere / box: distance to the first surface hit, 0 from inside.
std::optional<float> RaySphere(const glm::vec3& origin, const glm::vec3& dir, const WorldSphere& s);
std::optional<float> RayBox(const glm::vec3& origin, const glm::vec3& dir, const WorldBox& b);

}  // namespace engine::ContactTests
