/*
 * Stateless geometry on world-space spheres and oriented boxes. Overlap tests reject separated
 * shapes first and then build one contact point and a normal from b towards a; ray tests return a
 * distance. Box axes must be unit length and perpendicular, and ray directions unit length,
 * because dot products are used directly as distances.
 */
#include "engine/physics/ContactTests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ContactTests {
namespace {

constexpr float Epsilon = 1e-6f;

// Falls back to straight up when the vector is too short to give a direction, as with coinciding
// centres, which avoids dividing by zero.
glm::vec3 SafeNormal(const glm::vec3& v) {
    float len = glm::length(v);
    return len > Epsilon ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

// Projection radius of a box onto an axis.
float ProjectedRadius(const WorldBox& b, const glm::vec3& axis) {
    return b.halfExtents.x * std::abs(glm::dot(b.axes[0], axis)) +
           b.halfExtents.y * std::abs(glm::dot(b.axes[1], axis)) +
           b.halfExtents.z * std::abs(glm::dot(b.axes[2], axis));
}

}  // namespace

glm::vec3 ClosestPoint(const WorldBox& box, const glm::vec3& p) {
    glm::vec3 d = p - box.center;
    glm::vec3 q = box.center;
    for (int i = 0; i < 3; ++i) {
        // Measures the offset along each box axis and limits it to the faces: 3 along an axis with
        // half size 1 becomes 1, while 0.4 stays.
        float dist = std::clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
        q += dist * box.axes[i];
    }
    return q;
}

std::optional<Contact> SphereSphere(const WorldSphere& a, const WorldSphere& b) {
    glm::vec3 d = a.center - b.center;
    float r = a.radius + b.radius;
    if (glm::dot(d, d) > r * r) return std::nullopt;
    glm::vec3 n = SafeNormal(d);
    // Midway between the two surfaces along the line of centres.
    glm::vec3 onA = a.center - n * a.radius;
    glm::vec3 onB = b.center + n * b.radius;
    return Contact{(onA + onB) * 0.5f, n};
}

std::optional<Contact> SphereBox(const WorldSphere& a, const WorldBox& b) {
    glm::vec3 q = ClosestPoint(b, a.center);
    glm::vec3 d = a.center - q;
    if (glm::dot(d, d) > a.radius * a.radius) return std::nullopt;
    // A sphere centre inside the box is its own closest point and leaves no direction, so the line
    // between the centres is used.
    glm::vec3 n = glm::dot(d, d) > Epsilon * Epsilon ? glm::normalize(d) : SafeNormal(a.center - b.center);
    return Contact{q, n};
}

// Two boxes are apart if some axis shows a gap between their projections. Cubes with half size 1
// whose centres are 1.5 apart along x overlap there (1.5 <= 2); at 2.5 that axis separates them.
// The normal follows the line of centres.
std::optional<Contact> BoxBox(const WorldBox& a, const WorldBox& b) {
    glm::vec3 t = a.center - b.center;
    glm::vec3 axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) axes[count++] = a.axes[i];
    for (int i = 0; i < 3; ++i) axes[count++] = b.axes[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) axes[count++] = glm::cross(a.axes[i], b.axes[j]);
    for (const glm::vec3& axis : axes) {
        if (glm::dot(axis, axis) < Epsilon) continue;  // parallel edges give no axis
        glm::vec3 n = glm::normalize(axis);
        if (std::abs(glm::dot(t, n)) > ProjectedRadius(a, n) + ProjectedRadius(b, n)) return std::nullopt;
    }
    // A representative point: b's closest point to a's centre, pulled into a.
    glm::vec3 point = ClosestPoint(a, ClosestPoint(b, a.center));
    return Contact{point, SafeNormal(t)};
}

// Solves the quadratic for the nearer crossing. From 5 units away, aimed at the centre of a sphere
// of radius 1: c = 24, b = -5, disc = 1, distance 5 - 1 = 4.
std::optional<float> RaySphere(const glm::vec3& origin, const glm::vec3& dir, const WorldSphere& s) {
    glm::vec3 m = origin - s.center;
    float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f) return 0.0f;  // starts inside
    float b = glm::dot(m, dir);
    if (b > 0.0f) return std::nullopt;  // outside and pointing away
    float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    return -b - std::sqrt(disc);
}

// Narrows the interval [tMin, tMax] by each pair of faces. Starting tMin at 0 gives 0 from inside
// and rejects boxes behind the origin. With half size 0.5 and a ray along x from -3, the x faces
// give 2.5 and 3.5, so the result is 2.5.
std::optional<float> RayBox(const glm::vec3& origin, const glm::vec3& dir, const WorldBox& b) {
    glm::vec3 p = origin - b.center;
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        float e = glm::dot(b.axes[i], p);
        float f = glm::dot(b.axes[i], dir);
        if (std::abs(f) < Epsilon) {
            if (std::abs(e) > b.halfExtents[i]) return std::nullopt;  // parallel and outside the slab
            continue;
        }
        float t1 = (-b.halfExtents[i] - e) / f;
        float t2 = (b.halfExtents[i] - e) / f;
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

}  // namespace engine::ContactTests
