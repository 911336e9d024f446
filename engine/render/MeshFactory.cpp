/*
 * Generates meshes by filling a Builder with vertices and quads, then moving its arrays into a
 * Mesh through Finish. Sphere and JellyfishBell compute a profile for Revolve, and Tentacle a
 * straight path for Ribbon; they then rename the result. Grids and strips add vertices row by row,
 * so a quad finds its corners by adding the row length, and a change to the vertex loops must be
 * matched in the index loops.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float Pi = 3.14159265358979f;

struct Builder {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // a b c d clockwise as seen from the front.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
    // A face centred at c; right and up are half-size axes as seen from the front.
    void Face(const glm::vec3& c, const glm::vec3& right, const glm::vec3& up) {
        // The order up x right gives the front side: y and x yield -Z, the front of Box.
        glm::vec3 n = glm::normalize(glm::cross(up, right));
        uint32_t a = Vertex(c - right - up, n, {0, 0});
        uint32_t b = Vertex(c - right + up, n, {0, 1});
        uint32_t cc = Vertex(c + right + up, n, {1, 1});
        uint32_t d = Vertex(c + right - up, n, {1, 0});
        Quad(a, b, cc, d);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(name);
        // Must run before the positions are moved out, as it takes its count from them.
        mesh->SetColors(std::vector<glm::vec4>(positions.size(), glm::vec4(1.0f)));
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Revolve(const std::vector<glm::vec2>& profile, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const int n = static_cast<int>(profile.size());
    if (n < 2) return b.Finish("Revolve");
    for (int k = 0; k < n; ++k) {
        // Outward normal from the profile's tangent (radius, height) turned by a quarter.
        glm::vec2 t = profile[std::min(k + 1, n - 1)] - profile[std::max(k - 1, 0)];
        // A tangent straight down, (0, -1), gives (1, 0), away from the axis; a bottom-to-top
        // profile would turn normals and winding inwards. Coinciding neighbours leave no tangent
        // and get the same sideways normal.
        glm::vec2 nrm = glm::length(t) > 1e-9f ? glm::normalize(glm::vec2(-t.y, t.x)) : glm::vec2(1, 0);
        // The last column repeats the first one's positions with U = 1 instead of 0; shared
        // vertices would run the whole texture backwards across the last strip.
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            b.Vertex({profile[k].x * c, profile[k].y, profile[k].x * s}, {nrm.x * c, nrm.y, nrm.x * s},
                     {static_cast<float>(j) / segments, 1.0f - static_cast<float>(k) / (n - 1)});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int k = 0; k + 1 < n; ++k)
        for (int j = 0; j < segments; ++j) {
            // With 24 segments a row holds 25 vertices, so k = 1, j = 2 uses 27, 28, 53 and 52.
            // Where a row's radius is 0, one triangle of the quad has no area.
            uint32_t a = k * row + j;
            b.Quad(a, a + 1, a + 1 + row, a + row);
        }
    return b.Finish("Revolve");
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    rings = std::max(rings, 2);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        float theta = Pi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(theta), radius * std::cos(theta)});
    }
    // Float sin(Pi) is not quite 0; pinning the poles to the axis closes the surface.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    auto mesh = Revolve(profile, segments);
    mesh->SetName("Sphere");
    return mesh;
}

// Six faces of four vertices make 24, which keeps the edges hard. Each face pairs right and up so
// that up x right points outwards.
std::shared_ptr<Mesh> MeshFactory::Box(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    Builder b;
    b.Face(-z, x, y);   // front, facing -Z
    b.Face(z, -x, y);   // back
    b.Face(x, z, y);    // right
    b.Face(-x, -z, y);  // left
    b.Face(y, x, z);    // top
    b.Face(-y, x, -z);  // bottom
    return b.Finish("Box");
}

std::shared_ptr<Mesh> MeshFactory::Quad(float width, float height, int columns, int rows) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    Builder b;
    const glm::vec3 n(0, 0, -1);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
            b.Vertex({(u - 0.5f) * width, (v - 0.5f) * height, 0}, n, {u, v});
        }
    const auto row = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // With 2 columns a row is 3 vertices, so cell r = 1, c = 0 takes 3, 6, 7, 4.
            uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(c);
            b.Quad(a, a + row, a + row + 1, a + 1);  // clockwise seen from -Z
        }
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> MeshFactory::JellyfishBell(float radius, float height, int segments, int rings) {
    rings = std::max(rings, 2);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        float theta = t * Pi * 0.5f;
        // The fourth power leaves the dome round until near the rim: t = 0.5 adds 0.0075 of the
        // radius, t = 1 adds 0.12.
        float flare = 0.12f * radius * t * t * t * t;  // the rim turns outward a little
        profile.push_back({radius * std::sin(theta) + flare, height * std::cos(theta)});
    }
    profile.front().x = 0.0f;
    auto mesh = Revolve(profile, segments);
    mesh->SetName("JellyfishBell");
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Ribbon(const std::vector<glm::vec3>& path, float startWidth, float endWidth,
                                          const glm::vec3& facing) {
    Builder b;
    const int n = static_cast<int>(path.size());
    if (n < 2) return b.Finish("Ribbon");
    const glm::vec3 normal = glm::normalize(facing);
    for (int i = 0; i < n; ++i) {
        glm::vec3 tangent = path[std::min(i + 1, n - 1)] - path[std::max(i - 1, 0)];
        glm::vec3 side = glm::cross(normal, tangent);
        // Coinciding neighbours or a path running along the facing give no cross product, so X
        // stands in.
        side = glm::length(side) > 1e-9f ? glm::normalize(side) : glm::vec3(1, 0, 0);
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
        b.Vertex(path[i] - side * half, normal, {0, t});
        b.Vertex(path[i] + side * half, normal, {1, t});
    }
    for (int i = 0; i + 1 < n; ++i) {
        // Each path point owns two vertices: i = 1 gives a = 2, r0 = 3, then l1 = 4, c = 5.
        uint32_t a = 2 * i, c = a + 3;
        uint32_t l1 = a + 2, r0 = a + 1;
        // Keep the front on the facing side whichever way the path runs.
        glm::vec3 face = glm::cross(b.positions[l1] - b.positions[a], b.positions[c] - b.positions[a]);
        // At a tentacle's tip l1 and c coincide and the face is zero; >= then keeps the order used
        // by the rest of the strip.
        if (glm::dot(face, normal) >= 0.0f)
            b.Quad(a, l1, c, r0);
        else
            b.Quad(a, r0, c, l1);
    }
    return b.Finish("Ribbon");
}

std::shared_ptr<Mesh> MeshFactory::Tentacle(float length, float width, int segments) {
    segments = std::max(segments, 1);
    std::vector<glm::vec3> path;
    for (int i = 0; i <= segments; ++i) path.push_back({0, -length * static_cast<float>(i) / segments, 0});
    // End width 0 puts the last two vertices on one point; a width of 0.05 is 0.025 halfway down.
    auto mesh = Ribbon(path, width, 0.0f);
    mesh->SetName("Tentacle");
    return mesh;
}

}  // namespace engine
