#pragma once
// Scene-wide render settings: the ambient light, the sky material, fog and the post-processing of
// the 3D frame. They are kept by the current
// Runtime (a service of it), so every new Runtime starts from the defaults (dark blue ambient, no
// sky); without a Runtime the defaults are read and changes are ignored.
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Material.h"

namespace engine {

/// How fog thickens with the distance from the camera.
enum class FogMode { Linear, Exponential };

/// Fog pulls lit and unlit surfaces towards its colour with their distance from the camera:
/// Linear from `start` (none) to `end` (all fog), Exponential as 1 - exp(-density * distance).
struct FogSettings {
    bool enabled = false;
    FogMode mode = FogMode::Exponential;
    glm::vec3 color{0.02f, 0.07f, 0.2f};
    float density = 0.02f;
    float start = 10.0f;
    float end = 60.0f;
};

/// The 3D frame is drawn into a half-float target so light may exceed white; its bright parts
/// (above `bloomThreshold`) are blurred at a quarter of the resolution and added back with
/// `bloomStrength`, then a filmic curve maps it to the screen after `exposure`. `antiAlias`
/// smooths edges in that last pass (cheap); `msaaSamples` > 1 draws the scene multisampled
/// (costly on a software rasteriser). Off, the scene draws straight to the screen and clips at white.
/// The UI is drawn afterwards and never goes through it.
struct PostProcessSettings {
    bool enabled = true;
    float exposure = 1.0f;
    float bloomThreshold = 1.0f;
    float bloomStrength = 0.6f;
    bool antiAlias = true;
    int msaaSamples = 0;
    /// The 3D frame is drawn at this share of the window's width and height (0.25..1) and
    /// stretched over it in the last pass: a software rasteriser's work falls with its square.
    float renderScale = 1.0f;
};

class RenderSettings {
public:
    /// Light that reaches every lit surface from all sides (RGB 0..1).
    [[nodiscard]] static glm::vec3 AmbientLight();
    static void SetAmbientLight(const glm::vec3& color);
    /// The sky drawn behind everything by cameras that clear to the skybox; null clears to the
    /// camera's background colour. May be swapped at any time; the next frame shows the new one.
    [[nodiscard]] static std::shared_ptr<Material> Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    [[nodiscard]] static FogSettings Fog();
    static void SetFog(const FogSettings& fog);
    [[nodiscard]] static PostProcessSettings PostProcess();
    static void SetPostProcess(const PostProcessSettings& post);
    /// Back to the defaults.
    static void Reset();
};

}  // namespace engine
