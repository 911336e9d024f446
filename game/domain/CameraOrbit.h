#pragma once
// An optional orbit camera: pointer movement turns the camera's parent (the pivot) in yaw and
// pitch, the scroll wheel zooms in proportion to the distance, and both follow with damping. Left
// Shift switches the input off and on. Runs after every frame's updates so it sees the final state.
// Pointer movement and wheel notches that the input routing gave to the UI (or the debug panel, or
// an advert) are not the camera's.
//
// On a touch screen, where there is no Shift key, a quick two-finger tap switches the input off
// and on, and two fingers pinch the distance (spreading them brings the camera closer); while two
// fingers are down, the first one's movement does not turn the view.
//
// Pitch is held within -90..90 degrees and the distance within 1.5..100 units.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Aquarium::Domain {

class CameraOrbit : public engine::Component {
public:
    static constexpr float MinPitch = -90.0f;
    static constexpr float MaxPitch = 90.0f;
    static constexpr float MinDistance = 1.5f;
    static constexpr float MaxDistance = 100.0f;

    /// Degrees per unit of pointer movement.
    float MouseSensitivity = 4.0f;
    /// The longest and the stillest a two-finger touch may be to count as the tap that toggles input.
    static constexpr float TwoFingerTapSeconds = 0.4f;
    static constexpr float TwoFingerTapSlackPixels = 24.0f;

    /// Zoom factor per unit of scroll.
    float ScrollSensitvity = 2.0f;
    /// Speed of the pivot's rotation toward the wanted rotation.
    float OrbitDampening = 10.0f;
    /// Speed of the camera's approach to the wanted distance.
    float ScrollDampening = 6.0f;
    /// When true, input is ignored (the damping still runs).
    bool CameraDisabled = false;

    /// (yaw, pitch, 0) in degrees.
    [[nodiscard]] glm::vec3 LocalRotation() const { return _LocalRotation; }
    /// The wanted distance behind the pivot.
    [[nodiscard]] float CameraDistance() const { return _CameraDistance; }

protected:
    /// Takes the camera's transform and its parent's; without a parent the component disables itself.
    void Start() override;
    void LateUpdate() override;

private:
    void ReadInput();
    /// Follows a touch of two fingers the UI did not take: the pinch (when input is on) and the tap.
    void ReadTwoFingers();

    engine::Transform* _XForm_Camera = nullptr;     // our own transform
    engine::Ref<engine::GameObject> _XForm_Parent;  // the pivot, held by handle: it may be re-parented away
    glm::vec3 _LocalRotation{0.0f};
    float _CameraDistance = 10.0f;

    // The two-finger touch under way: whether one is, its age, how far its fingers strayed, the
    // fingers' last span, and whether two were down in the previous frame.
    bool _twoFingerGesture = false;
    float _gestureSeconds = 0.0f;
    float _gestureStray = 0.0f;
    float _pinchSpan = 0.0f;
    bool _twoFingersDown = false;
};

}  // namespace Aquarium::Domain
