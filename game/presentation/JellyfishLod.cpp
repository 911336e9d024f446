/*
 * Picks a mesh level for each registered part from the bell's size on screen. Every LateUpdate
 * with a main camera turns the bell radius into pixels, the pixels into a level and the level into
 * meshes. Parts have to be added beforehand through AddPart, which also fills gaps in their mesh
 * sets.
 */
#include "game/presentation/JellyfishLod.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Aquarium::Presentation {

void JellyfishLod::AddPart(engine::MeshRenderer* renderer, const MeshSet& meshes) {
    MeshSet filled = meshes;
    // Going upwards lets one mesh fill several gaps: {A, none, none} becomes {A, A, A}. An empty
    // level 0 stays empty, and ApplyLevel skips it.
    for (int i = 1; i < Levels; ++i)
        if (!filled[i]) filled[i] = filled[i - 1];
    _parts.push_back({renderer, filled});
}

int JellyfishLod::LevelForPixels(float pixels) {
    // Thresholds are inclusive: 170 px gives level 0, 169 and 60 give level 1, 59 gives level 2.
    for (int i = 0; i < Levels - 1; ++i)
        if (pixels >= MinPixels[static_cast<size_t>(i)]) return i;
    return Levels - 1;
}

float JellyfishLod::ProjectedPixels(const engine::Camera& camera) const {
    const engine::Transform& self = GetTransform();
    const glm::vec3 scale = self.LossyScale();
    const float radius = _bellRadius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // Two points a bell's width apart across the view, so the measure does not depend on attitude.
    const glm::vec3 centre = self.Position();
    const glm::vec3 up = camera.GetTransform().Up() * radius;
    const glm::vec3 a = camera.WorldToScreenPoint(centre - up);
    const glm::vec3 b = camera.WorldToScreenPoint(centre + up);
    // Either point at or behind the camera plane has no usable projection; 0 selects the last
    // level.
    if (a.z <= 0.0f || b.z <= 0.0f) return 0.0f;
    return glm::length(glm::vec2(b) - glm::vec2(a));
}

void JellyfishLod::ApplyLevel(int level) {
    _level = std::clamp(level, 0, Levels - 1);
    for (Part& part : _parts)
        if (engine::MeshRenderer* r = part.renderer.Get()) {
            const auto& mesh = part.meshes[static_cast<size_t>(_level)];
            if (mesh && r->GetMesh() != mesh) r->SetMesh(mesh);
        }
}

void JellyfishLod::LateUpdate() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    ApplyLevel(LevelForPixels(ProjectedPixels(*camera)));
}

}  // namespace Aquarium::Presentation
