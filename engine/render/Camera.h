#pragma once
// A perspective (or orthographic) camera on its object's transform: it looks along the object's
// forward (+Z), with +Y up. Screen points are pixels with the origin at the bottom-left; their z is
// the distance in front of the camera in world units.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    ~Camera() override;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera, else nullptr.
    static Camera* Main();
    /// Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    /// Vertical field of view in degrees (60 by default).
    [[nodiscard]] float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    [[nodiscard]] float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float d) { _near = d; }
    [[nodiscard]] float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float d) { _far = d; }
    [[nodiscard]] bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool o) { _orthographic = o; }
    /// Half the view height in world units when orthographic.
    [[nodiscard]] float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float s) { _orthographicSize = s; }

    [[nodiscard]] CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags f) { _clearFlags = f; }
    /// Clear colour for SolidColor (and behind a missing sky material).
    [[nodiscard]] glm::vec4 BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const glm::vec4& c) { _backgroundColor = c; }
    /// Cameras draw in increasing depth order.
    [[nodiscard]] float Depth() const { return _depth; }
    void SetDepth(float d) { _depth = d; }
    /// Bit per object layer: only objects whose layer bit is set are drawn.
    [[nodiscard]] unsigned CullingMask() const { return _cullingMask; }
    void SetCullingMask(unsigned mask) { _cullingMask = mask; }

    /// Width / height of the screen, or of the picture the camera draws into (SetAspect).
    [[nodiscard]] float Aspect() const;
    /// A fixed width / height for a camera that draws into a picture; 0 follows the screen.
    void SetAspect(float aspect) { _aspect = aspect; }
    [[nodiscard]] float FixedAspect() const { return _aspect; }
    /// World to camera space (left-handed, camera looks along +Z).
    [[nodiscard]] glm::mat4 ViewMatrix() const;
    /// Camera space to clip space (OpenGL depth range -1..1).
    [[nodiscard]] glm::mat4 ProjectionMatrix() const;

    /// (pixel x, pixel y, distance in front of the camera) of a world point.
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The world point under pixel (x, y) at distance z in front of the camera.
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// The ray from the camera through pixel (x, y) (z is ignored).
    [[nodiscard]] Ray ScreenPointToRay(const glm::vec3& screen) const;
    [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& screen) const {
        return ScreenPointToRay(glm::vec3(screen, 0.0f));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    glm::vec4 _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float _depth = 0.0f;
    unsigned _cullingMask = ~0u;
    float _aspect = 0.0f;
};

}  // namespace engine
