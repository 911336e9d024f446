/*
 * Turns mouse and touch input into a wanted orbit angle and distance, then eases the scene towards
 * them. The camera's parent is the pivot: rotation is applied to the parent, while the camera
 * itself only slides along its local z axis. LateUpdate reads the two-finger gesture first,
 * because that decides whether ReadInput may use the pointer, and does the easing last.
 * CameraDisabled stops new input but not the easing, so a movement already under way still
 * settles.
 */
#include "game/domain/CameraOrbit.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    // A quaternion and its negative are the same rotation; flipping the sign when the dot product
    // is negative avoids the long way round.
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

void CameraOrbit::ReadTwoFingers() {
    std::vector<engine::Touch> down;
    for (const engine::Touch& t : engine::Input::Touches()) {
        if (t.Captured()) continue;
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) down.push_back(t);
    }
    const bool two = down.size() >= 2;
    if (two) {
        const float span = glm::distance(down[0].position, down[1].position);
        if (!_twoFingersDown) {
            // A finger that lifts and returns before all are up continues the same gesture; only
            // the span is measured anew, so the zoom does not jump.
            if (!_twoFingerGesture) {
                _twoFingerGesture = true;
                _gestureSeconds = 0.0f;
                _gestureStray = 0.0f;
            }
            _pinchSpan = span;
        } else {
            // The largest single-frame movement is kept, not the total travelled.
            _gestureStray = std::max({_gestureStray, glm::length(down[0].deltaPosition),
                                      glm::length(down[1].deltaPosition), std::abs(span - _pinchSpan)});
            // Spreading the fingers brings the camera closer, by the ratio of the spans.
            if (!CameraDisabled && span > 1.0f && _pinchSpan > 1.0f)
                _CameraDistance = engine::Mathf::Clamp(_CameraDistance * _pinchSpan / span, MinDistance, MaxDistance);
            // The next frame compares with this span: from 100 to 200 pixels, a distance of 10
            // becomes 5 before clamping.
            _pinchSpan = span;
        }
    }
    _twoFingersDown = two;
    if (!_twoFingerGesture) return;
    _gestureSeconds += engine::Time::DeltaTime();
    for (const engine::Touch& t : down) _gestureStray = std::max(_gestureStray, glm::length(t.deltaPosition));
    if (!down.empty()) return;
    // Every finger is up: a short, still touch was the tap.
    if (_gestureSeconds <= TwoFingerTapSeconds && _gestureStray <= TwoFingerTapSlackPixels)
        CameraDisabled = !CameraDisabled;
    _twoFingerGesture = false;
}

void CameraOrbit::ReadInput() {
    // A drag on a panel or a scroll of a list moves the UI, not the camera; nor does the first
    // finger of a pinch.
    const bool pointerFree = !engine::Input::PointerCaptured() && !_twoFingerGesture;
    const float mouseX = pointerFree ? engine::Input::GetAxis("Mouse X") : 0.0f;
    const float mouseY = pointerFree ? engine::Input::GetAxis("Mouse Y") : 0.0f;
    if (mouseX != 0.0f || mouseY != 0.0f) {
        _LocalRotation.x += mouseX * MouseSensitivity;
        _LocalRotation.y = engine::Mathf::Clamp(_LocalRotation.y + mouseY * MouseSensitivity, MinPitch, MaxPitch);
    }
    const float scroll = engine::Input::ScrollCaptured() ? 0.0f : engine::Input::GetAxis("Mouse ScrollWheel");
    if (scroll != 0.0f) {
        // The step grows with the distance: at distance 10, one unit of scroll with a sensitivity
        // of 1 gives -3, so 7.
        const float zoom = scroll * ScrollSensitvity * (_CameraDistance * ScrollDistanceFactor);
        _CameraDistance = engine::Mathf::Clamp(_CameraDistance + zoom, MinDistance, MaxDistance);
    }
}

void CameraOrbit::LateUpdate() {
    engine::GameObject* pivot = _XForm_Parent.Get();
    if (!pivot) return;
    if (engine::Input::GetKeyDown(engine::Key::LeftShift)) CameraDisabled = !CameraDisabled;
    ReadTwoFingers();
    if (!CameraDisabled) ReadInput();

    const float dt = engine::Time::DeltaTime();
    // Yaw is kept in x and pitch in y, so they swap places here.
    const glm::quat wanted = engine::Mathf::Euler({_LocalRotation.y, _LocalRotation.x, 0.0f});
    engine::Transform& parent = pivot->GetTransform();
    // Nlerp clamps the factor, so a long frame lands on the target and does not overshoot.
    parent.SetRotation(Nlerp(parent.Rotation(), wanted, dt * OrbitDampening));

    const float z = _XForm_Camera->LocalPosition().z;
    if (z != -_CameraDistance) {
        const float t = engine::Mathf::Clamp01(dt * ScrollDampening);
        // With z at -8, a distance of 10 and t at 0.5, the camera moves to -9.
        _XForm_Camera->SetLocalPosition({0.0f, 0.0f, z + (-_CameraDistance - z) * t});
    }
}

}  // namespace Aquarium::Domain
