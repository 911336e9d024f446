#pragma once
// Draws a mesh with a material at its object's transform.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : Renderer(std::move(material)), _mesh(std::move(mesh)) {}

    /// The mesh (shared between renderers); null draws nothing.
    [[nodiscard]] const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    /// The centre of the mesh's bounds in world space.
    [[nodiscard]] glm::vec3 SortPoint() const override;

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
