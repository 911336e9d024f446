/*
 * Turns rotations into Euler degrees, builds them from directions, and measures or limits the
 * angle between two of them. Inputs to asin and acos are held within their domain, so rounding
 * cannot turn a result into NaN.
 */
#include "engine/core/Mathf.h"

namespace engine::Mathf {

glm::vec3 ToEuler(const glm::quat& q) {
    // Decompose R = Ry * Rx * Rz from the rotated basis.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; forward = m[2], up = m[1]
    float sx = -m[2][1];
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, Y and Z turn about the same axis; z is set to 0 and y,
        // read from the right vector, takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float d) {
        d = std::fmod(d, 360.0f);
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // forward parallel to up
    // Reached when forward lies along Z and up gave no usable axis either.
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation; abs makes them 0 degrees apart, not 360.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; min stops it overshooting. The test above
    // avoids dividing by zero.
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

float Angle(const glm::vec3& a, const glm::vec3& b) {
    float den = glm::length(a) * glm::length(b);
    if (den < 1e-12f) return 0.0f;
    return std::acos(Clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * Rad2Deg;
}

}  // namespace engine::Mathf
