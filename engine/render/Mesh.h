#pragma once
// Triangle mesh data on the CPU side: positions, normals, UVs, vertex colours and indices.
// The GPU copy is made lazily at the first draw after a change, in the current GL context.
// Winding: seen from the side the normal points to, triangles run clockwise (left-handed world).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

/// Axis-aligned box in the mesh's local space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half sizes
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    [[nodiscard]] const std::vector<glm::vec3>& Positions() const { return _positions; }
    [[nodiscard]] const std::vector<glm::vec3>& Normals() const { return _normals; }
    [[nodiscard]] const std::vector<glm::vec2>& Uvs() const { return _uvs; }
    [[nodiscard]] const std::vector<glm::vec4>& Colors() const { return _colors; }
    [[nodiscard]] const std::vector<uint32_t>& Indices() const { return _indices; }

    /// Each setter marks the GPU copy stale. Missing normals draw as zero, missing UVs as (0, 0),
    /// missing colours as white; arrays shorter than the positions are padded the same way.
    void SetPositions(std::vector<glm::vec3> positions);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUvs(std::vector<glm::vec2> uvs);
    void SetColors(std::vector<glm::vec4> colors);
    /// Triangle list; every index must be below the vertex count (bad triangles are dropped at upload).
    void SetIndices(std::vector<uint32_t> indices);
    /// Area-weighted smooth normals from the triangles.
    void RecalculateNormals();

    [[nodiscard]] size_t VertexCount() const { return _positions.size(); }
    [[nodiscard]] size_t IndexCount() const { return _indices.size(); }
    /// Local bounds of the positions (recomputed when they change).
    [[nodiscard]] const Bounds& GetBounds() const { return _bounds; }

    /// Renderer-internal: the GPU copy in the current context, uploaded first if stale; indexCount
    /// gets the number of indices to draw (0 without a context).
    GeometryHandle GpuGeometry(int& indexCount) const;

private:
    void Invalidate() { _gpuStale = true; }
    void Upload() const;
    void ReleaseGpu() const;

    std::string _name;
    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<glm::vec4> _colors;
    std::vector<uint32_t> _indices;
    Bounds _bounds;

    mutable GeometryHandle _gpu;
    mutable int _gpuIndexCount = 0;
    mutable bool _gpuStale = true;
};

}  // namespace engine
