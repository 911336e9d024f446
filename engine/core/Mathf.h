#pragma once
// Small math helpers on top of glm, in the engine's left-handed, degree-based conventions.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::Mathf {

inline constexpr float Deg2Rad = 3.14159265358979323846f / 180.0f;
inline constexpr float Rad2Deg = 180.0f / 3.14159265358979323846f;

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

/// Rotation from Euler degrees, applied Z, then X, then Y.
inline glm::quat Euler(const glm::vec3& deg) {
    return glm::angleAxis(deg.y * Deg2Rad, glm::vec3(0, 1, 0)) * glm::angleAxis(deg.x * Deg2Rad, glm::vec3(1, 0, 0)) *
           glm::angleAxis(deg.z * Deg2Rad, glm::vec3(0, 0, 1));
}
/// Euler degrees (each in [0, 360)) of a rotation, the inverse of Euler().
glm::vec3 ToEuler(const glm::quat& q);
/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
/// Spherical interpolation with t clamped to [0, 1].
inline glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}
/// Angle in degrees between two rotations.
float Angle(const glm::quat& a, const glm::quat& b);
/// Rotates from `from` towards `to` by at most maxDegrees.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
/// Angle in degrees between two directions.
float Angle(const glm::vec3& a, const glm::vec3& b);

}  // namespace engine::Mathf
