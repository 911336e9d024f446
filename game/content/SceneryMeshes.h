#pragma once
// The shapes of the tank's scenery, made procedurally from a seed: weathered stones, ribbons of sea
// grass, branching, fan, brain and plate corals. Each comes as a Shape in its own units; a Batch places many
// shapes into one mesh, so that a background draws all its stones, all its plants and all its
// corals in one call each (the scenery never moves, apart from the plants' sway, which moves the
// batch's vertices).
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

namespace Aquarium::Content::SceneryMeshes {

/// Smooth value noise in 0..1 and its lattice hash.
float Noise(const glm::vec3& p, unsigned seed);
float Hash(int x, int y, int z, unsigned seed);

struct Shape {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
    /// Per vertex, for plants: how far it is up its blade (0 at the foot, 1 at the tip).
    std::vector<float> height;
    [[nodiscard]] size_t Triangles() const { return indices.size() / 3; }
};

/// A stone about one unit across: a ball pushed in and out by noise, flattened underneath and on
/// top, cut into flat facets (each lit on its own), darker in its hollows and at its foot. Fewer
/// `segments` and `rings` make a cheaper pebble.
Shape Stone(unsigned seed, int segments = 11, int rings = 7);
/// A ribbon of sea grass `height` tall: it tapers to a point, curves over by `lean` (degrees) and
/// twists about itself by `twist` (degrees) from foot to tip.
Shape Ribbon(float height, float width, float lean, float twist, unsigned seed);
/// A branching coral about one unit tall: a few trunks that fork `forks` times (0..2), tapering,
/// bending upwards, with blunt pale tips. Fewer forks make a cheaper coral for far away.
Shape BranchCoral(unsigned seed, const glm::vec4& base, const glm::vec4& tip, int forks = 2);
/// A fan coral about one unit tall: thin flat ribs spreading from a short stem within one gently
/// curved plane, tied by cross strands into a net with an uneven rim.
Shape FanCoral(unsigned seed, const glm::vec4& base, const glm::vec4& tip);
/// A brain coral: a smooth dome about one unit across and half as high, its surface folded by
/// winding ridges and grooves (the grooves in `base`, the ridges in `tip`).
Shape BrainCoral(unsigned seed, const glm::vec4& base, const glm::vec4& tip);
/// A plate (table) coral about one unit across: a short stem carrying tiers of wavy, uneven
/// plates, the lowest widest, paler on top and at the rim.
Shape PlateCoral(unsigned seed, const glm::vec4& base, const glm::vec4& tip);
/// An engine mesh as a Shape (white, no height).
Shape FromMesh(const engine::Mesh& mesh);

/// Many shapes in one mesh.
class Batch {
public:
    /// Adds `shape` placed by `transform`, its colours multiplied by `tint`. `phase` sets where a
    /// plant is in its sway. Texture coordinates come from the world position (`uvScale` per unit).
    void Add(const Shape& shape, const glm::mat4& transform, const glm::vec4& tint = glm::vec4(1.0f),
             float phase = 0.0f, float uvScale = 0.5f);
    [[nodiscard]] bool Empty() const { return _shape.positions.empty(); }
    [[nodiscard]] size_t Triangles() const { return _shape.Triangles(); }
    [[nodiscard]] std::shared_ptr<engine::Mesh> Build(const std::string& name) const;
    /// Per vertex: its height up its blade (0..1), the blade's length in the world, its phase.
    [[nodiscard]] const std::vector<glm::vec3>& Sway() const { return _sway; }

private:
    Shape _shape;
    std::vector<glm::vec2> _uvs;
    std::vector<glm::vec3> _sway;
};

}  // namespace Aquarium::Content::SceneryMeshes
