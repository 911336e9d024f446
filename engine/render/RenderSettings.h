#pragma once
// Scene-wide render settings: the ambient light and the sky material. They are kept by the current
// Runtime (a service of it), so every new Runtime starts from the defaults (dark blue ambient, no
// sky); without a Runtime the defaults are read and changes are ignored.
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Material.h"

namespace engine {

class RenderSettings {
public:
    /// Light that reaches every lit surface from all sides (RGB 0..1).
    [[nodiscard]] static glm::vec3 AmbientLight();
    static void SetAmbientLight(const glm::vec3& color);
    /// The sky drawn behind everything by cameras that clear to the skybox; null clears to the
    /// camera's background colour. May be swapped at any time; the next frame shows the new one.
    [[nodiscard]] static std::shared_ptr<Material> Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    /// Back to the defaults.
    static void Reset();
};

}  // namespace engine
