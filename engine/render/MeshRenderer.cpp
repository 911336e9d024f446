/*
 * Picks the world-space point a mesh is sorted by, or the object's position without one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

glm::vec3 MeshRenderer::SortPoint() const {
    if (!_mesh) return GetTransform().Position();
    return GetTransform().TransformPoint(_mesh->GetBounds().center);
}

}  // namespace engine
