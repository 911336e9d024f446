/*
 * Keeps a wanted yaw, pitch and distance, changes them from pointer and wheel input, and on each
 * LateUpdate moves the real transforms part of the way towards them. Rotation goes to the parent
 * and distance to the camera's own local z, so turning the parent swings the camera around it.
 * Start has to find the parent first; LateUpdate does nothing while the pivot handle is empty.
 */
#include "game/domain/CameraOrbit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace Aquarium::Domain {
namespace {

// How much of the distance one unit of scroll takes away (forward brings the camera closer).
constexpr float ScrollDistanceFactor = -0.3f;

// Normalised linear interpolation along the shorter arc, t clamped to 0..1.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    t = engine::Mathf::Clamp01(t);
    // q and -q are the same rotation. A negative dot product means the blend would take the long
    // way round, so the end is negated.
    const glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + end * t);
}

}  // namespace

void CameraOrbit::Start() {
    _XForm_Camera = &GetTransform();
    engine::Transform* parent = _XForm_Camera->Parent();
    if (parent) _XForm_Parent = &parent->GetGameObject();
    if (!parent) {
        engine::Log::Error("CameraOrbit: " + Name() + " has no parent to orbit around");
        SetEnabled(false);
    }
}

void CameraOrbit::ReadInput() {
    // A drag on a panel or a scroll of a list moves the UI, not the camera.
    const bool pointerFree = !engine::Input::PointerCaptured();
    const float mouseX = pointerFree ? engine::Input::GetAxis("Mouse X") : 0.0f;
    const float mouseY = pointerFree ? engine::Input::GetAxis("Mouse Y") : 0.0f;
    if (mouseX != 0.0f || mouseY != 0.0f) {
        _LocalRotation.x += mouseX * MouseSensitivity;
        _LocalRotation.y = engine::Mathf::Clamp(_LocalRotation.y + mouseY * MouseSensitivity, MinPitch, MaxPitch);
    }
    const float scroll = engine::Input::ScrollCaptured() ? 0.0f : engine::Input::GetAxis("Mouse ScrollWheel");
    if (scroll != 0.0f) {
        // With the default sensitivity, a scroll of 0.1 at distance 10 gives 0.1 * 2 * (10 * -0.3)
        // = -0.6, so the wanted distance becomes 9.4.
        const float zoom = scroll * ScrollSensitvity * (_CameraDistance * ScrollDistanceFactor);
        _CameraDistance = engine::Mathf::Clamp(_CameraDistance + zoom, MinDistance, MaxDistance);
    }
}

void CameraOrbit::LateUpdate() {
    engine::GameObject* pivot = _XForm_Parent.Get();
    if (!pivot) return;
    if (engine::Input::GetKeyDown(engine::Key::LeftShift)) CameraDisabled = !CameraDisabled;
    if (!CameraDisabled) ReadInput();

    const float dt = engine::Time::DeltaTime();
    const glm::quat wanted = engine::Mathf::Euler({_LocalRotation.y, _LocalRotation.x, 0.0f});
    engine::Transform& parent = pivot->GetTransform();
    parent.SetRotation(Nlerp(parent.Rotation(), wanted, dt * OrbitDampening));

    const float z = _XForm_Camera->LocalPosition().z;
    if (z != -_CameraDistance) {
        // The camera sits on the negative z side of the pivot. The clamp prevents overshoot: at
        // the default speed of 6, a frame longer than 1/6 s goes the whole way.
        const float t = engine::Mathf::Clamp01(dt * ScrollDampening);
        _XForm_Camera->SetLocalPosition({0.0f, 0.0f, z + (-_CameraDistance - z) * t});
    }
}

}  // namespace Aquarium::Domain
