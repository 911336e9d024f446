/*
 * Appends surfaces of revolution, tubes and ribbons to one set of vertex arrays and one index
 * list, from which Build fills an engine mesh. Each shape notes the current vertex count, pushes
 * its rows through Vertex, then lets Grid join them into triangles; a frill also has its normals
 * recomputed from those triangles. The strand state decides which bend value is stored with a
 * vertex, so BeginStrand, CarryWith and EndStrand must be called before the shapes they are meant
 * for. CarryWith reuses the angle of the latest BeginStrand.
 */
#include "game/content/JellyfishMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace Aquarium::Content {
namespace {

constexpr float Pi = 3.14159265358979f;

// Returns `fallback` as it is for a vector too short to divide by, so a caller that needs a unit
// vector must pass a unit fallback.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-8f ? v / len : fallback;
}

glm::vec3 AnyPerpendicular(const glm::vec3& t) {
    // The helper must not be parallel to `t`, or the cross product vanishes. A unit `t` with |y|
    // of 0.9 or more has |x| below 0.44, so the X axis is then far enough from it.
    const glm::vec3 helper = std::abs(t.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return SafeNormalize(glm::cross(helper, t), glm::vec3(1, 0, 0));
}

// Tangent at point i of a path (central differences; wrapping when closed).
glm::vec3 Tangent(const std::vector<glm::vec3>& path, int i, bool closed) {
    const int n = static_cast<int>(path.size());
    // Adding n keeps the remainder from going negative. With 5 points, i = 0 gives neighbours 4
    // and 1 when closed; when open it gives 0 and 1, a one-sided difference.
    const int prev = closed ? (i - 1 + n) % n : std::max(i - 1, 0);
    const int next = closed ? (i + 1) % n : std::min(i + 1, n - 1);
    return SafeNormalize(path[next] - path[prev], glm::vec3(0, -1, 0));
}

}  // namespace

uint32_t JellyfishMeshBuilder::Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const glm::vec4& c) {
    _positions.push_back(p);
    _normals.push_back(n);
    _uvs.push_back(uv);
    _colors.push_back(c);
    // Pushed for shapes outside a strand too, so that the bend list stays index for index with the
    // positions.
    _bend.push_back(_inStrand ? _nextBend : glm::vec3(0.0f));
    return static_cast<uint32_t>(_positions.size() - 1);
}

void JellyfishMeshBuilder::BeginStrand(float angle) {
    _inStrand = true;
    // Ends an earlier CarryWith, so the next tube or frill writes its own bend row by row again.
    _carried = false;
    _strandAngle = angle;
}

void JellyfishMeshBuilder::CarryWith(float along, float depth) {
    _inStrand = true;
    _carried = true;
    // Same component order as the tubes and frills write: place along the strand, angle, depth. It
    // stays fixed for the vertices that follow until the strand state changes.
    _nextBend = {along, _strandAngle, depth};
}

void JellyfishMeshBuilder::EndStrand() {
    // The angle and last bend keep their old values, but Vertex stores zero while this flag is
    // off.
    _inStrand = false;
    _carried = false;
}

namespace {
// Path length from the first point to each point.
std::vector<float> ArcLengths(const std::vector<glm::vec3>& path) {
    std::vector<float> arc(path.size(), 0.0f);
    for (size_t i = 1; i < path.size(); ++i) arc[i] = arc[i - 1] + glm::distance(path[i - 1], path[i]);
    return arc;
}
}  // namespace

// Rows of (columns + 1) vertices from `first`; quads between neighbouring rows and columns.
void JellyfishMeshBuilder::Grid(uint32_t first, int rows, int columns, bool flip) {
    const auto row = static_cast<uint32_t>(columns + 1);
    for (int k = 0; k + 1 < rows; ++k)
        for (int j = 0; j < columns; ++j) {
            // With first = 10, columns = 3, k = 1 and j = 2, a row holds 4 vertices and a is 16;
            // the quad's other corners are 17, 20 and 21. `flip` keeps the same diagonal and
            // reverses the winding of both triangles.
            const uint32_t a = first + static_cast<uint32_t>(k) * row + static_cast<uint32_t>(j);
            if (flip)
                _indices.insert(_indices.end(), {a, a + 1 + row, a + 1, a, a + row, a + 1 + row});
            else
                _indices.insert(_indices.end(), {a, a + 1, a + 1 + row, a, a + 1 + row, a + row});
        }
}

void JellyfishMeshBuilder::SmoothNormals(uint32_t firstVertex, size_t firstIndex) {
    // Clears the provisional normals, which would otherwise be added into the sums. The shape must
    // be the last one added, since both loops run to the end of the arrays.
    for (size_t v = firstVertex; v < _normals.size(); ++v) _normals[v] = glm::vec3(0.0f);
    for (size_t i = firstIndex; i + 2 < _indices.size(); i += 3) {
        const uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        // Left unnormalised on purpose: its length is twice the triangle's area, so larger
        // triangles weigh more in the shared normal.
        const glm::vec3 face = glm::cross(_positions[b] - _positions[a], _positions[c] - _positions[a]);
        _normals[a] += face;
        _normals[b] += face;
        _normals[c] += face;
    }
    for (size_t v = firstVertex; v < _normals.size(); ++v) _normals[v] = SafeNormalize(_normals[v], {0, 1, 0});
}

void JellyfishMeshBuilder::AddRevolve(const std::vector<glm::vec2>& profile, int segments, const ColorFn& color,
                                      bool inside, glm::vec2 vRange, const WarpFn& warp) {
    const int n = static_cast<int>(profile.size());
    if (n < 2) return;
    segments = std::max(segments, 3);
    const auto first = static_cast<uint32_t>(_positions.size());
    // A revolve inside a strand takes the bend of the strand's root as a whole, unless CarryWith
    // has already set one.
    if (_inStrand && !_carried) _nextBend = {0.0f, _strandAngle, 0.0f};
    for (int k = 0; k < n; ++k) {
        // Outward normal: the profile's tangent turned by a quarter.
        const glm::vec2 t = profile[std::min(k + 1, n - 1)] - profile[std::max(k - 1, 0)];
        // A profile going straight down has t = (0, -1), which turns into (1, 0), away from the
        // axis; this relies on the points being listed top to bottom. Coinciding neighbours leave
        // no tangent and take the fallback.
        glm::vec2 nrm = glm::length(t) > 1e-9f ? glm::normalize(glm::vec2(-t.y, t.x)) : glm::vec2(1, 0);
        if (inside) nrm = -nrm;
        // The last column repeats the first one's place with u = 1, so the texture does not run
        // backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            const float phi = 2.0f * Pi * u;
            const float c = std::cos(phi), s = std::sin(phi);
            const glm::vec2 uv{u, static_cast<float>(k) / static_cast<float>(n - 1)};
            const glm::vec2 q = warp ? warp(profile[k], phi, uv.y) : profile[k];
            const glm::vec3 p{q.x * c, q.y, q.x * s};
            // With vRange {0.99, 1} a point halfway down the profile stores V 0.995.
            Vertex(p, {nrm.x * c, nrm.y, nrm.x * s}, {uv.x, glm::mix(vRange.x, vRange.y, uv.y)}, color(p, uv));
        }
    }
    Grid(first, n, segments, inside);
}

void JellyfishMeshBuilder::AddTube(const std::vector<glm::vec3>& path, float startRadius, float endRadius, int sides,
                                   const glm::vec4& startColor, const glm::vec4& endColor, bool closed) {
    const int n = static_cast<int>(path.size());
    if (n < 2) return;
    sides = std::max(sides, 3);
    const auto first = static_cast<uint32_t>(_positions.size());
    // A closed path of 8 points gets 9 rows: the last returns to point 0 with v = 1, so the end
    // colour and radius are reached there.
    const int rows = closed ? n + 1 : n;
    // Parallel-transported frame, so the tube does not twist along the path.
    glm::vec3 normal = AnyPerpendicular(Tangent(path, 0, closed));
    const std::vector<float> arc = ArcLengths(path);
    for (int r = 0; r < rows; ++r) {
        const int i = r % n;
        const glm::vec3 t = Tangent(path, i, closed);
        // Removes from the previous row's normal whatever lies along the new tangent. Carrying it
        // from row to row is what prevents twist, so the rows must be made in order.
        normal = SafeNormalize(normal - t * glm::dot(normal, t), AnyPerpendicular(t));
        const glm::vec3 binormal = glm::cross(t, normal);
        const float v = static_cast<float>(r) / static_cast<float>(rows - 1);
        const float radius = startRadius + (endRadius - startRadius) * v;
        const glm::vec4 colour = glm::mix(startColor, endColor, v);
        // v counts points while depth measures length: gaps of 1 and 3 between three points give v
        // 0, 0.5, 1 and depth 0, 1, 4.
        if (!_carried) _nextBend = {v, _strandAngle, arc[static_cast<size_t>(i)]};
        for (int j = 0; j <= sides; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(sides);
            const float theta = 2.0f * Pi * u;
            const glm::vec3 out = std::cos(theta) * normal + std::sin(theta) * binormal;
            Vertex(path[i] + out * radius, out, {u, v}, colour);
        }
    }
    Grid(first, rows, sides);
}

void JellyfishMeshBuilder::AddFrill(const std::vector<glm::vec3>& path, float startWidth, float endWidth, float ruffle,
                                    float waves, const glm::vec3& around, const ColorFn& color, int across) {
    const int n = static_cast<int>(path.size());
    if (n < 2) return;
    const int Across = std::max(across, 1);
    const auto first = static_cast<uint32_t>(_positions.size());
    const size_t firstIndex = _indices.size();
    const std::vector<float> arc = ArcLengths(path);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 t = Tangent(path, i, false);
        // Where the path runs parallel to `around` the cross product is zero, and an arbitrary
        // perpendicular takes over.
        const glm::vec3 side = SafeNormalize(glm::cross(around, t), AnyPerpendicular(t));
        const glm::vec3 lift = glm::cross(t, side);
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * v);
        if (!_carried) _nextBend = {v, _strandAngle, arc[static_cast<size_t>(i)]};
        for (int k = 0; k <= Across; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(Across);
            const float x = 2.0f * u - 1.0f;
            // Each edge ruffles on its own beat; the middle of the ribbon stays flat.
            const float beat = 2.0f * Pi * waves * v + (x < 0.0f ? 1.7f : 0.0f);
            // The square of x leaves the centre line on the path. With half = 0.2 and ruffle = 0.5
            // the wave reaches 0.1 at the edges but only 0.025 at x = 0.5.
            const glm::vec3 p = path[i] + side * (x * half) + lift * (ruffle * half * x * x * std::sin(beat));
            // `lift` only holds the place of the normal, as the ruffles tilt the surface away from
            // it.
            Vertex(p, lift, {u, v}, color(p, {u, v}));
        }
    }
    Grid(first, n, Across);
    // Must follow Grid, because it reads the triangles just added.
    SmoothNormals(first, firstIndex);
}

// The bend values are not put into the mesh; a caller takes them from Bend(), in the same vertex
// order. The builder itself is left unchanged.
std::shared_ptr<engine::Mesh> JellyfishMeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(std::move(name));
    mesh->SetPositions(_positions);
    mesh->SetNormals(_normals);
    mesh->SetUvs(_uvs);
    mesh->SetColors(_colors);
    mesh->SetIndices(_indices);
    return mesh;
}

std::vector<glm::vec2> JellyfishMeshBuilder::BellProfile(float radius, float height, float endAngle, float shoulder,
                                                         int rings) {
    rings = std::max(rings, 2);
    std::vector<glm::vec2> profile;
    profile.reserve(static_cast<size_t>(rings) + 1);
    for (int i = 0; i <= rings; ++i) {
        const float theta = endAngle * static_cast<float>(i) / static_cast<float>(rings);
        const float c = std::cos(theta);
        // A negative cosine raised to a fractional power would be NaN, so the power is taken of
        // its size and the sign put back. With height 2, shoulder 0.5 and c = -0.25, y is -1.
        const float y = height * std::copysign(std::pow(std::abs(c), shoulder), c);
        profile.push_back({radius * std::sin(theta), y});
    }
    profile.front().x = 0.0f;
    return profile;
}

}  // namespace Aquarium::Content
