#pragma once
// Gathers the soft shapes a jellyfish is made of (bells, tubes, ruffled arms, fringes) into one
// mesh, so that each part of a species is a single shared mesh and a single draw. Front faces wind
// clockwise seen from the side their normals point to, as everywhere in the engine; the jellyfish
// materials are double-sided, so only the lighting depends on it.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

namespace Aquarium::Content {

class JellyfishMeshBuilder {
public:
    /// Colour of a vertex from its position and UV (U around or across, V along, 0..1).
    using ColorFn = std::function<glm::vec4(const glm::vec3& position, const glm::vec2& uv)>;
    /// Moves a revolved profile point (radius, height) at around-angle `phi` and V `v`: a margin
    /// cut into lobes, say. Normals stay those of the plain revolve.
    using WarpFn = std::function<glm::vec2(const glm::vec2& point, float phi, float v)>;

    /// Tubes and frills added after this are one strand that bends: each vertex records where it
    /// lies along it (see Bend()); `angle` is the strand's direction around the bell's axis.
    void BeginStrand(float angle);
    /// Everything added after this rides with the point `along` (0..1) of the current strand,
    /// `depth` down it: a knot or a cluster at its end that the strand carries as it bends.
    void CarryWith(float along, float depth);
    /// Back to shapes that do not bend (the bell, its core).
    void EndStrand();

    /// A surface of revolution about +Y from (radius, height) points listed top to bottom.
    /// U runs around, V from 0 at the first profile point to 1 at the last (stored mapped into
    /// `vRange` of the texture; `color` sees the unmapped UV). An `inside` surface faces the axis:
    /// drawn before the outside with back faces culled, a closed bell then shows its far wall
    /// through its near one from any side, in one draw.
    void AddRevolve(const std::vector<glm::vec2>& profile, int segments, const ColorFn& color, bool inside = false,
                    glm::vec2 vRange = {0.0f, 1.0f}, const WarpFn& warp = {});
    /// A round tube along a path (a strand's V runs along the whole path), its radius going linearly from startRadius
    /// to endRadius and its colour from startColor to endColor. A closed tube joins its ends (a ring).
    void AddTube(const std::vector<glm::vec3>& path, float startRadius, float endRadius, int sides,
                 const glm::vec4& startColor, const glm::vec4& endColor, bool closed = false);
    /// A ruffled ribbon along a path. Its side runs perpendicular to the path and to `around`; the
    /// width goes from startWidth to endWidth; the edges wave out of the ribbon's plane by `ruffle`
    /// times the half width, `waves` times along the path. U runs across, V along.
    /// `across` is the number of strips across the ribbon.
    void AddFrill(const std::vector<glm::vec3>& path, float startWidth, float endWidth, float ruffle, float waves,
                  const glm::vec3& around, const ColorFn& color, int across = 8);

    [[nodiscard]] size_t VertexCount() const { return _positions.size(); }
    /// Per vertex: how far along its strand it lies (0 at the root, 1 at the tip), the strand's
    /// angle around the axis and its depth down the strand (path length from the root); zero for
    /// shapes that do not bend.
    [[nodiscard]] const std::vector<glm::vec3>& Bend() const { return _bend; }
    [[nodiscard]] size_t TriangleCount() const { return _indices.size() / 3; }
    /// The mesh of everything added so far.
    [[nodiscard]] std::shared_ptr<engine::Mesh> Build(std::string name) const;

    /// Points of a bell's profile, apex first: radius·sin θ and height·cos θ (the cosine raised to
    /// `shoulder`: below 1 gives fuller shoulders, above 1 a pointed dome), θ from 0 to
    /// `endAngle` radians (past π/2 the margin curls under).
    static std::vector<glm::vec2> BellProfile(float radius, float height, float endAngle, float shoulder, int rings);

private:
    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const glm::vec4& c);
    void Grid(uint32_t first, int rows, int columns, bool flip = false);
    void SmoothNormals(uint32_t firstVertex, size_t firstIndex);

    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<glm::vec4> _colors;
    std::vector<uint32_t> _indices;
    std::vector<glm::vec3> _bend;
    // The strand being added: its angle, and the bend of the vertex being made (or the carried one).
    bool _inStrand = false;
    bool _carried = false;
    float _strandAngle = 0.0f;
    glm::vec3 _nextBend{0.0f};
};

}  // namespace Aquarium::Content
