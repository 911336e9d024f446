#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/render/Gl.h"
#include "engine/render/gl/GlContext.h"

namespace engine {
namespace {

constexpr int FloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

}  // namespace

Mesh::~Mesh() { ReleaseGpu(); }

void Mesh::SetPositions(std::vector<glm::vec3> positions) {
    _positions = std::move(positions);
    if (_positions.empty()) {
        _bounds = {};
    } else {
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
        v = len > 1e-12f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    SetNormals(std::move(n));
}

int Mesh::BindForDraw() const {
    if (!GlContext::IsAvailable()) return 0;
    if (_gpuContext != GlContext::Generation()) {
        _vao = _vbo = _ebo = 0;  // ids of a context that no longer exists
        _gpuStale = true;
    }
    if (_gpuStale) Upload();
    glBindVertexArray(_vao);
    return _gpuIndexCount;
}

void Mesh::Upload() const {
    if (_vao == 0) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ebo);
        _gpuContext = GlContext::Generation();
    }
    const size_t n = _positions.size();
    std::vector<float> data(n * FloatsPerVertex);
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * FloatsPerVertex];
        glm::vec3 nrm = i < _normals.size() ? _normals[i] : glm::vec3(0.0f);
        glm::vec2 uv = i < _uvs.size() ? _uvs[i] : glm::vec2(0.0f);
        glm::vec4 col = i < _colors.size() ? _colors[i] : glm::vec4(1.0f);
        const float vals[FloatsPerVertex] = {_positions[i].x, _positions[i].y, _positions[i].z, nrm.x, nrm.y, nrm.z,
                                             uv.x, uv.y, col.r, col.g, col.b, col.a};
        std::copy(vals, vals + FloatsPerVertex, v);
    }
    std::vector<uint32_t> indices;
    indices.reserve(_indices.size());
    for (size_t i = 0; i + 2 < _indices.size(); i += 3)
        if (_indices[i] < n && _indices[i + 1] < n && _indices[i + 2] < n)
            indices.insert(indices.end(), {_indices[i], _indices[i + 1], _indices[i + 2]});

    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint attr = 0; attr < 4; ++attr) {
        glEnableVertexAttribArray(attr);
        glVertexAttribPointer(attr, sizes[attr], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += sizes[attr] * sizeof(float);
    }
    glBindVertexArray(0);
    _gpuIndexCount = static_cast<int>(indices.size());
    _gpuStale = false;
}

void Mesh::ReleaseGpu() const {
    if (_vao == 0 || _gpuContext != GlContext::Generation()) return;
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ebo);
    _vao = _vbo = _ebo = 0;
}

}  // namespace engine
