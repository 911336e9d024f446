#pragma once
// Levels of detail for a jellyfish. A grown jellyfish covers a few thousand pixels, so its parts
// come in a few meshes of falling triangle counts; each frame this component measures how tall the
// bell is on screen and gives every part the mesh of that level (the arms and tentacles, which
// JellyfishStrands bends, take the level from here). The meshes stay shared by all jellyfish of a
// species; only the choice is per jellyfish.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace Aquarium::Presentation {

class JellyfishLod : public engine::Component {
public:
    static constexpr int Levels = 3;
    using MeshSet = std::array<std::shared_ptr<engine::Mesh>, Levels>;
    /// Bell diameter on screen, in pixels, from which level 0 and level 1 are drawn; smaller
    /// bells get the last level. A grown jellyfish in the tank view (100-130 px) draws level 1;
    /// only close-ups need the finest.
    static constexpr std::array<float, Levels - 1> MinPixels{170.0f, 60.0f};

    /// The bell's radius in this object's units (before its own scale).
    void SetBellRadius(float radius) { _bellRadius = radius; }
    /// A part whose mesh is chosen from `meshes` (level 0 first); a missing level keeps the
    /// finer one before it.
    void AddPart(engine::MeshRenderer* renderer, const MeshSet& meshes);

    /// The level for a bell `pixels` tall on screen.
    static int LevelForPixels(float pixels);
    /// The bell's diameter on `camera`'s screen, in pixels (0 behind the camera).
    [[nodiscard]] float ProjectedPixels(const engine::Camera& camera) const;
    /// The level drawn now (0 until the first frame with a camera).
    [[nodiscard]] int Level() const { return _level; }
    /// Gives every part its mesh of `level` (clamped to the levels there are).
    void ApplyLevel(int level);

protected:
    void LateUpdate() override;

private:
    struct Part {
        engine::Ref<engine::MeshRenderer> renderer;
        MeshSet meshes;
    };
    std::vector<Part> _parts;
    float _bellRadius = 1.0f;
    int _level = 0;
};

}  // namespace Aquarium::Presentation
