/*
 * Registers enabled cameras and converts points between world space and screen pixels. Enabling or
 * disabling a camera edits a shared registry list, which Main searches. WorldToScreenPoint goes
 * through the view and projection matrices, while ScreenToWorldPoint undoes that mapping directly
 * from the lens settings and the pose, so a change to one needs the same change in the other.
 * ScreenPointToRay joins two such world points.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

// Pixel to normalised device coordinates (-1..1).
glm::vec2 ToNdc(float x, float y) {
    // The floor of 1 keeps the division finite when the screen has no size.
    return {2.0f * x / static_cast<float>(std::max(Screen::Width(), 1)) - 1.0f,
            2.0f * y / static_cast<float>(std::max(Screen::Height(), 1)) - 1.0f};
}

}  // namespace

// Main dereferences the listed pointers, so a destroyed camera must not stay among them.
Camera::~Camera() { RenderRegistry::Remove(&RenderRegistry::cameras, this); }

Camera* Camera::Main() {
    const auto& all = AllCameras();
    for (Camera* c : all)
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

const std::vector<Camera*>& Camera::AllCameras() { return RenderRegistry::All(&RenderRegistry::cameras); }

void Camera::OnEnable() { RenderRegistry::Add(&RenderRegistry::cameras, this); }

void Camera::OnDisable() { RenderRegistry::Remove(&RenderRegistry::cameras, this); }

float Camera::Aspect() const {
    if (_aspect > 0.0f) return _aspect;
    return static_cast<float>(std::max(Screen::Width(), 1)) / static_cast<float>(std::max(Screen::Height(), 1));
}

glm::mat4 Camera::ViewMatrix() const {
    // The camera's pose without its scale, inverted.
    const Transform& t = GetTransform();
    // Leaving scale out keeps view z in world units and matches ScreenToWorldPoint, which also
    // ignores it.
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (_orthographic) {
        float h = _orthographicSize, w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, _near, _far);
    }
    return glm::perspectiveLH_NO(_fieldOfView * Mathf::Deg2Rad, Aspect(), _near, _far);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    // In perspective clip.w equals view z, so it is 0 level with the camera; negative values pass
    // through for points behind it.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec2 ndc = ToNdc(screen.x, screen.y);
    glm::vec3 local;
    if (_orthographic) {
        local = {ndc.x * _orthographicSize * Aspect(), ndc.y * _orthographicSize, screen.z};
    } else {
        // At 60 degrees and z = 10 this is tan(30°) * 10, about 5.77.
        float halfHeight = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f) * screen.z;
        local = {ndc.x * halfHeight * Aspect(), ndc.y * halfHeight, screen.z};
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    // The ray starts on the near plane; in orthographic mode both points share local x and y, so
    // it runs straight forward.
    glm::vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, _near});
    glm::vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, _near + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
