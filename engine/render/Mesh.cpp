/*
 * Keeps a mesh's arrays in memory and a GPU copy that follows on demand. The array setters only
 * store their data and mark the copy stale; GpuGeometry uploads everything together when the mesh
 * is next needed, so several setters in a row cost one upload.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/render/RenderDevice.h"

namespace engine {

Mesh::~Mesh() { ReleaseGpu(); }

void Mesh::SetPositions(std::vector<glm::vec3> positions) {
    _positions = std::move(positions);
    if (_positions.empty()) {
        _bounds = {};
    } else {
        // Starts from the first point, not from zero, so a mesh away from the origin gets a tight
        // box: x from 2 to 6 gives centre 4 and extent 2.
        glm::vec3 lo = _positions.front(), hi = _positions.front();
        for (const auto& p : _positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        _bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    Invalidate();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    _normals = std::move(normals);
    Invalidate();
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
    _uvs = std::move(uvs);
    Invalidate();
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    _colors = std::move(colors);
    Invalidate();
}

void Mesh::SetIndices(std::vector<uint32_t> indices) {
    _indices = std::move(indices);
    Invalidate();
}

// Works from the current positions and indices, so call it after both are set. Vertices that share
// a position but not an index keep separate normals, which preserves hard edges.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(_positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
        // Clockwise triangles: this cross product points to the front side, its length is twice the area.
        glm::vec3 face = glm::cross(_positions[b] - _positions[a], _positions[c] - _positions[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& v : n) {
        float len = glm::length(v);
        // A vertex in no triangle, or one whose faces cancel out, has a sum near zero; dividing by
        // that length could give NaN, so it points up instead.
        v = len > 1e-12f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    SetNormals(std::move(n));
}

GeometryHandle Mesh::GpuGeometry(int& indexCount) const {
    indexCount = 0;
    if (!RenderDevice::Current().HasContext()) return {};
    if (!RenderDevice::Current().IsLive(_gpu)) {
        _gpu = {};  // from a context that no longer exists
        // New geometry holds no data, so even unchanged arrays have to be sent again.
        _gpuStale = true;
    }
    if (_gpuStale) Upload();
    indexCount = _gpuIndexCount;
    return _gpu;
}

void Mesh::Upload() const {
    RenderDevice& device = RenderDevice::Current();
    if (_gpu.Empty()) _gpu = device.CreateGeometry();
    const size_t n = _positions.size();
    std::vector<Vertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = vertices[i];
        v.position = _positions[i];
        if (i < _normals.size()) v.normal = _normals[i];
        if (i < _uvs.size()) v.uv = _uvs[i];
        if (i < _colors.size()) v.color = _colors[i];
    }
    std::vector<uint32_t> indices;
    indices.reserve(_indices.size());
    // Triangles are kept or dropped whole, so the remaining indices stay in groups of three. With
    // 4 vertices, (0, 1, 4) is dropped.
    for (size_t i = 0; i + 2 < _indices.size(); i += 3)
        if (_indices[i] < n && _indices[i + 1] < n && _indices[i + 2] < n)
            indices.insert(indices.end(), {_indices[i], _indices[i + 1], _indices[i + 2]});
    device.UploadVertices(_gpu, vertices.data(), vertices.size(), BufferUsage::Static);
    device.UploadIndices(_gpu, indices.data(), indices.size(), BufferUsage::Static);
    // Counts the filtered indices, which can be fewer than IndexCount().
    _gpuIndexCount = static_cast<int>(indices.size());
    _gpuStale = false;
}

void Mesh::ReleaseGpu() const { RenderDevice::Current().Destroy(_gpu); }

}  // namespace engine
