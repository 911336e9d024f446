/*
 * Generates stones, ribbons and corals as plain vertex arrays and merges them into meshes. Tubes
 * and strips are the building blocks of the branching and ribbon-like shapes; the others lay out
 * their own rings of vertices. The irregularity comes from a hash of integers and a seed, so the
 * same arguments give the same shape again. Pieces are appended to one shape, which works because
 * each offsets its indices by the vertices already there. A batch then transforms and tints
 * finished shapes into shared arrays, from which a mesh is built.
 */
#include "game/content/SceneryMeshes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace Aquarium::Content::SceneryMeshes {
namespace {

constexpr float Pi = 3.14159265358979f;

// Expects a unit vector. The cross product with the y axis would vanish for a vertical direction,
// so a steep one is crossed with x instead: (0, 1, 0) gives (0, 0, -1).
glm::vec3 AnyPerpendicular(const glm::vec3& d) {
    const glm::vec3 a = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(d, a));
}

// Rings of `sides` vertices along a path, tapering from r0 to r1, coloured from c0 to c1.
void Tube(Shape& s, const std::vector<glm::vec3>& path, float r0, float r1, int sides, const glm::vec4& c0,
          const glm::vec4& c1) {
    // Vertices already in the shape are counted first, because this tube's indices must start
    // after them.
    const auto first = static_cast<uint32_t>(s.positions.size());
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        // Divides by n - 1, so a path needs at least two points. Consecutive points must also
        // differ, or the direction below has no length to normalise.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // The last point has no successor, so it reuses the direction of the segment before it.
        const glm::vec3 d = glm::normalize(i + 1 < n ? path[i + 1] - path[i] : path[i] - path[i - 1]);
        // `d` and `u` are unit vectors at right angles, so `v` is one too, and `out` below needs
        // no normalising to serve as the normal.
        const glm::vec3 u = AnyPerpendicular(d), v = glm::cross(d, u);
        const float r = r0 + (r1 - r0) * t;
        for (int k = 0; k < sides; ++k) {
            const float a = 2.0f * Pi * static_cast<float>(k) / static_cast<float>(sides);
            const glm::vec3 out = u * std::cos(a) + v * std::sin(a);
            s.positions.push_back(path[i] + out * r);
            s.normals.push_back(out);
            // Radius and colour follow the point's number, not the distance along the path, so
            // unevenly spaced points taper unevenly.
            s.colors.push_back(glm::mix(c0, c1, t));
        }
    }
    // The last ring closes on the tip.
    const auto tip = static_cast<uint32_t>(s.positions.size());
    // The tip lies one end radius past the last point, so a thicker end gets a longer cap.
    const glm::vec3 end = path.back() + glm::normalize(path.back() - path[n - 2]) * r1;
    s.positions.push_back(end);
    s.normals.push_back(glm::normalize(path.back() - path[n - 2]));
    s.colors.push_back(c1);
    // The remainder joins the last side back to the first: with 5 sides, k = 5 means vertex 0 of
    // the ring.
    const auto ring = [&](size_t i, int k) { return first + static_cast<uint32_t>(i * sides + (k % sides)); };
    // Each pair of neighbouring rings is joined by two triangles per side. Four points with 5
    // sides make 21 vertices and 30 such triangles, plus 5 at the tip.
    for (size_t i = 0; i + 1 < n; ++i)
        for (int k = 0; k < sides; ++k)
            s.indices.insert(s.indices.end(), {ring(i, k), ring(i + 1, k), ring(i, k + 1), ring(i, k + 1),
                                               ring(i + 1, k), ring(i + 1, k + 1)});
    for (int k = 0; k < sides; ++k) s.indices.insert(s.indices.end(), {ring(n - 1, k), tip, ring(n - 1, k + 1)});
}

// A flat strip along a path, its width across `side`, tapering from w0 to w1.
void Strip(Shape& s, const std::vector<glm::vec3>& path, const std::vector<glm::vec3>& sides, float w0, float w1,
           const glm::vec4& c0, const glm::vec4& c1) {
    // `sides` must hold one unit vector for each path point, not parallel to the path there, or
    // the normal has no length. As in Tube, the path needs two or more distinct points.
    const auto first = static_cast<uint32_t>(s.positions.size());
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const glm::vec3 d = glm::normalize(i + 1 < n ? path[i + 1] - path[i] : path[i] - path[i - 1]);
        const glm::vec3 normal = glm::normalize(glm::cross(sides[i], d));
        // Half the width, since it is laid off to both sides: a width of 0.07 puts the edges 0.035
        // from the path.
        const float w = 0.5f * (w0 + (w1 - w0) * t);
        // Each point adds its minus edge and then its plus edge, so point i owns vertices 2i and
        // 2i + 1. The indices below and Ribbon both rely on this pairing.
        for (float k : {-1.0f, 1.0f}) {
            s.positions.push_back(path[i] + sides[i] * (k * w));
            s.normals.push_back(normal);
            s.colors.push_back(glm::mix(c0, c1, t));
            // Heights are matched to vertices by number, so a strip must not follow pieces that
            // add vertices without heights.
            s.height.push_back(t);
        }
    }
    // Two triangles for each step of the path: the first step of a fresh shape gives 0, 2, 1 and
    // 1, 2, 3.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint32_t a = first + 2 * i;
        s.indices.insert(s.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
}

// Draws one branch as a tube and calls itself for the forks, with `depth` counting down to 0 at
// the tips. `seed` is shared by reference and raised for every fork, so the depth-first order is
// part of the result: one fork more or less changes the branches that follow. `along` is the
// branch's place between the base and tip colours.
void CoralBranch(Shape& s, glm::vec3 start, glm::vec3 dir, float length, float radius, int depth, bool trunk,
                 unsigned& seed, const glm::vec4& base, const glm::vec4& tip, float along) {
    std::vector<glm::vec3> path;
    glm::vec3 p = start, d = glm::normalize(dir);
    // The trunks bend most; the thin outer branches are short enough for two segments.
    const int Steps = trunk ? 3 : 2;
    // Each step mixes in some upward direction and normalises again: a level (1, 0, 0) becomes
    // about (0.96, 0.29, 0).
    for (int i = 0; i <= Steps; ++i) {
        path.push_back(p);
        // Branches turn upwards as they grow, towards the light.
        d = glm::normalize(d + glm::vec3(0.0f, 0.3f, 0.0f));
        p += d * (length / static_cast<float>(Steps));
    }
    // Tips stay blunt and pale, as living polyps are: no needle points.
    const float end = radius * 0.72f;
    // Each level covers a third of the colour range. At depth 2 the branches start at 0, 1/3 and
    // 2/3, which is why callers should go no deeper.
    const float next = along + 1.0f / 3.0f;
    const glm::vec4 endColor = depth == 0 ? glm::mix(tip, glm::vec4(1.0f), 0.35f) : glm::mix(base, tip, next);
    Tube(s, path, radius, depth == 0 ? end * 0.85f : end, trunk ? 5 : 4, glm::mix(base, tip, along), endColor);
    if (depth == 0) return;
    // Two forks, or three when the hash is above 0.75. From depth 2 a trunk thus grows into 7 to
    // 13 branches in all, itself included.
    const int forks = 2 + (Hash(depth, static_cast<int>(seed), 3, seed) > 0.75f ? 1 : 0);
    for (int k = 0; k < forks; ++k) {
        ++seed;
        // Each fork gets its own sector of the circle and a random place within it. With two forks
        // the first falls in the first half turn and the second in the other.
        const float yaw = 2.0f * Pi * (static_cast<float>(k) + Hash(k, depth, 1, seed)) / static_cast<float>(forks);
        const float spread = 0.25f + 0.3f * Hash(k, depth, 2, seed);
        const glm::vec3 side{std::cos(yaw), 0.0f, std::sin(yaw)};
        // A child starts with the radius its parent ends with, and with 0.6 to 0.85 of its length.
        // From 0.06 the radii at successive levels are about 0.043 and 0.031.
        CoralBranch(s, p, glm::normalize(d + side * spread), length * (0.6f + 0.25f * Hash(k, depth, 4, seed)), end,
                    depth - 1, false, seed, base, tip, next);
    }
}

// A strip through points of the fan's plane, its width within the plane.
void FanStrip(Shape& s, const std::vector<glm::vec2>& points, float w0, float w1, const glm::vec4& c0,
              const glm::vec4& c1) {
    // The fan's plane curves gently backwards towards its rim.
    auto place = [](glm::vec2 q) { return glm::vec3(q.x, q.y, 0.12f * q.x * q.x + 0.05f * q.y * q.y); };
    // The curve depends only on the point's place in the plane, so strips that share a point meet
    // in space too. The point (0.5, 0.8) is set back by 0.03 + 0.032 = 0.062.
    std::vector<glm::vec3> path, sides;
    for (const glm::vec2& q : points) path.push_back(place(q));
    for (size_t i = 0; i < path.size(); ++i) {
        const glm::vec3 d = glm::normalize(i + 1 < path.size() ? path[i + 1] - path[i] : path[i] - path[i - 1]);
        // Crossing with z keeps the width direction in the x-y plane: a strip running straight up
        // gets its width along x.
        sides.push_back(glm::normalize(glm::cross(d, glm::vec3(0, 0, 1))));
    }
    Strip(s, path, sides, w0, w1, c0, c1);
}

}  // namespace

// Mixes the integers and the seed into a repeatable value from 0 to 1, both ends included.
// Unsigned arithmetic wraps, so negative coordinates and large products are fine. Changing a
// constant here reshapes everything generated from a seed.
float Hash(int x, int y, int z, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                 static_cast<unsigned>(z) * 83492791u ^ seed * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Only the low 16 bits are used, which gives 65536 possible values.
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Smooth noise from 0 to 1: the eight corners of the unit cell around the point are hashed and
// blended. Neighbouring cells hash the same shared corners, so there is no jump between them.
float Noise(const glm::vec3& p, unsigned seed) {
    // Floor, not truncation, keeps negative coordinates right: -0.3 lies in cell -1 at 0.7.
    const glm::vec3 f = glm::floor(p);
    const glm::vec3 t = p - f;
    // Easing the weights flattens the slope at cell borders, which hides the grid: 0.25 becomes
    // about 0.16, while 0.5 stays.
    const glm::vec3 w = t * t * (3.0f - 2.0f * t);
    const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
    float c[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) c[i][j][k] = Hash(x + i, y + j, z + k, seed);
    auto lerp = [](float a, float b, float u) { return a + (b - a) * u; };
    // Blends along x first, then y, then z. The corner array is indexed in that same order.
    const float x00 = lerp(c[0][0][0], c[1][0][0], w.x), x10 = lerp(c[0][1][0], c[1][1][0], w.x);
    const float x01 = lerp(c[0][0][1], c[1][0][1], w.x), x11 = lerp(c[0][1][1], c[1][1][1], w.x);
    return lerp(lerp(x00, x10, w.y), lerp(x01, x11, w.y), w.z);
}

// Builds the ball's points first and then copies them into separate triangles, so that each facet
// can have a normal of its own. Too small a segment or ring count is raised to 4 or 3.
Shape Stone(unsigned seed, int segments, int rings) {
    // A coarse ball: few enough vertices that the facets show, enough that the outline is irregular.
    const int Segments = std::max(segments, 4), Rings = std::max(rings, 3);
    std::vector<glm::vec3> ball;
    std::vector<float> depth;
    for (int r = 0; r <= Rings; ++r) {
        const float v = Pi * static_cast<float>(r) / static_cast<float>(Rings);
        // Odd rings are turned by half a segment, so the points are staggered. On the first and
        // last ring the points of all segments fall together at a pole.
        for (int k = 0; k < Segments; ++k) {
            const float u =
                2.0f * Pi * (static_cast<float>(k) + 0.5f * static_cast<float>(r % 2)) / static_cast<float>(Segments);
            const glm::vec3 n{std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u)};
            // The weights add up to 1, so `d` stays within 0 and 1, and the radius below lies
            // between 0.31 and 0.61.
            const float d = 0.6f * Noise(n * 1.4f + 3.0f, seed) + 0.4f * Noise(n * 3.1f, seed + 1u);
            glm::vec3 q = n * (0.5f * (0.62f + 0.6f * d));
            // Heights beyond the limits are squeezed, not cut off, so some relief remains: -0.4
            // becomes -0.19, and on top 0.5 becomes 0.41.
            if (q.y < -0.12f) q.y = -0.12f + (q.y + 0.12f) * 0.25f;  // a flat seat in the sand
            if (q.y > 0.3f) q.y = 0.3f + (q.y - 0.3f) * 0.55f;       // worn flatter on top
            ball.push_back(q);
            depth.push_back(d);
        }
    }
    auto at = [&](int r, int k) { return static_cast<size_t>(r * Segments + ((k % Segments) + Segments) % Segments); };
    Shape s;
    auto facet = [&](size_t a, size_t b, size_t c) {
        const glm::vec3 n = glm::cross(ball[b] - ball[a], ball[c] - ball[a]);
        // At the poles one triangle of each quad has no area. It is dropped here, before its zero
        // normal would be normalised.
        if (glm::dot(n, n) < 1e-10f) return;
        const glm::vec3 normal = glm::normalize(n);
        for (size_t i : {a, b, c}) {
            // Runs from 0 at a height of -0.12 to 1 at 0.13, so the part near the sand is darkened
            // by up to 30 percent.
            const float foot = std::clamp((ball[i].y + 0.12f) / 0.25f, 0.0f, 1.0f);
            // Hollows, where `d` is low, come out darker than bumps. The shade is grey, so the
            // tint given to the batch decides the colour; it can reach 1.07.
            const float shade = (0.62f + 0.45f * depth[i]) * (0.7f + 0.3f * foot);
            s.indices.push_back(static_cast<uint32_t>(s.positions.size()));
            s.positions.push_back(ball[i]);
            s.normals.push_back(normal);
            s.colors.emplace_back(shade, shade, shade, 1.0f);
        }
    };
    // With the smallest counts, 4 segments and 3 rings, 16 facets with 48 vertices remain once the
    // empty ones at the poles are dropped.
    for (int r = 0; r < Rings; ++r)
        for (int k = 0; k < Segments; ++k) {
            facet(at(r, k), at(r, k + 1), at(r + 1, k));
            facet(at(r, k + 1), at(r + 1, k + 1), at(r + 1, k));
        }
    return s;
}

// `lean` and `twist` are degrees reached over the whole length, and `height` is measured along the
// blade, so a leaning ribbon ends lower than that. The seed chooses only the compass direction of
// the lean.
Shape Ribbon(float height, float width, float lean, float twist, unsigned seed) {
    constexpr int Steps = 7;
    std::vector<glm::vec3> path, sides;
    const float bend = lean * Pi / 180.0f, turn = twist * Pi / 180.0f;
    const float heading = 2.0f * Pi * Hash(1, 2, 3, seed);
    const glm::vec3 over{std::cos(heading), 0.0f, std::sin(heading)};
    glm::vec3 p{0.0f};
    for (int i = 0; i <= Steps; ++i) {
        const float t = static_cast<float>(i) / Steps;
        // The square keeps the foot upright and puts most of the bend near the top: a lean of 40
        // degrees is only 10 halfway up.
        const float a = bend * t * t;
        const glm::vec3 d = glm::normalize(glm::vec3(0, std::cos(a), 0) + over * std::sin(a));
        path.push_back(p);
        const float spin = heading + turn * t;
        glm::vec3 side = glm::vec3(-std::sin(spin), 0.0f, std::cos(spin));
        // Removes the part of the side vector that runs along the blade, so the width stays at
        // right angles to the path as it bends and twists.
        side = glm::normalize(side - d * glm::dot(side, d));
        sides.push_back(side);
        p += d * (height / Steps);
    }
    Shape s;
    // Widest a third of the way up, pointed at the tip; darker at the foot.
    const auto first = s.positions.size();
    // The grey to white colours are multiplied by the batch's tint later, so they only darken the
    // lower part.
    Strip(s, path, sides, width, 0.0f, {0.55f, 0.55f, 0.55f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    // Advances by two because Strip writes the two edges of a point next to each other, both with
    // the same height.
    for (size_t i = first; i < s.positions.size(); i += 2) {
        const float t = s.height[i];
        // Half the width at this height: about 0.28 of `width` at the foot and 0.52 a third of the
        // way up.
        const float w = width * 0.5f * (0.55f + 1.4f * t * (1.0f - t) * 2.0f) * (1.0f - t * t);
        const glm::vec3 mid = 0.5f * (s.positions[i] + s.positions[i + 1]);
        const glm::vec3 half = glm::normalize(s.positions[i + 1] - s.positions[i]) * w;
        s.positions[i] = mid - half;
        s.positions[i + 1] = mid + half;
    }
    return s;
}

// `seed` is this function's own copy, but CoralBranch advances it, so later trunks depend on how
// often the earlier ones forked. `forks` sets both the number of trunks and, clamped to 0 to 2,
// the depth of branching.
Shape BranchCoral(unsigned seed, const glm::vec4& base, const glm::vec4& tip, int forks) {
    Shape s;
    // Trunks of unequal length and lean, so the outline is a bush, not a symmetric crown.
    const int trunks = forks >= 2 ? 4 : 3;
    for (int trunk = 0; trunk < trunks; ++trunk) {
        // Trunks are spread evenly round the circle and shifted by at most 0.8 radians. That is
        // less than the spacing of about 1.57 between four trunks, so they keep their order.
        const float yaw =
            6.28f * static_cast<float>(trunk) / static_cast<float>(trunks) + 0.8f * Hash(trunk, 0, 0, seed);
        const float out = 0.25f + 0.35f * Hash(trunk, 0, 1, seed);
        // The sideways part is 0.25 to 0.6 against 1 upwards, a lean of roughly 14 to 31 degrees.
        const glm::vec3 lean{out * std::cos(yaw), 1.0f, out * std::sin(yaw)};
        const float length = 0.34f + 0.2f * Hash(trunk, 0, 2, seed);
        CoralBranch(s, glm::vec3(0.08f * std::cos(yaw), 0.0f, 0.08f * std::sin(yaw)), lean, length, 0.06f,
                    std::clamp(forks, 0, 2), true, seed, base, tip, 0.0f);
    }
    return s;
}

Shape BrainCoral(unsigned seed, const glm::vec4& base, const glm::vec4& tip) {
    // A dome of shared vertices (smooth shading); the folds are a winding stripe pattern from
    // warped noise, pushed in as grooves and coloured darker.
    constexpr int Segments = 14, Rings = 6;
    Shape s;
    const auto first = static_cast<uint32_t>(s.positions.size());
    std::vector<glm::vec3> dome;
    for (int r = 0; r <= Rings; ++r) {
        const float v = 0.5f * Pi * static_cast<float>(r) / Rings;  // 0 at the top, a right angle at the foot
        // The last column repeats the first at the same angle, so the rows close without wrapping
        // the index: 15 vertices in each of 7 rows, 105 in all.
        for (int k = 0; k <= Segments; ++k) {
            const float u = 2.0f * Pi * static_cast<float>(k % Segments) / Segments;
            const glm::vec3 n{std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u)};
            const float warp = 6.0f * Noise(n * 2.2f + 5.0f, seed);
            // A sine across the dome gives parallel stripes, and shifting its phase by up to 6
            // radians of noise makes them wind. The result is 0 in a groove and 1 on a ridge.
            const float folds = 0.5f + 0.5f * std::sin(9.0f * (n.x + 0.6f * n.z) + warp);
            const float lump = 0.85f + 0.3f * Noise(n * 1.3f, seed + 3u);
            // The deepest groove takes 7 percent off the radius, while `lump` varies the whole
            // dome by 15 percent either way.
            const float radius = 0.5f * lump * (1.0f - 0.07f * (1.0f - folds));
            s.positions.emplace_back(n.x * radius, n.y * radius * 0.62f, n.z * radius);
            // The dome is flattened to 0.62 of its height, so the normal's y is divided by the
            // same factor. The grooves are left out of it and show mainly through their colour.
            s.normals.push_back(glm::normalize(glm::vec3(n.x, n.y / 0.62f, n.z)));
            const float foot = static_cast<float>(r) / Rings;
            s.colors.push_back(glm::mix(base, tip, folds) * (1.0f - 0.35f * foot * foot));
        }
    }
    // A row is Segments + 1 vertices long because of the repeated column.
    const auto at = [&](int r, int k) { return first + static_cast<uint32_t>(r * (Segments + 1) + k); };
    for (int r = 0; r < Rings; ++r)
        for (int k = 0; k < Segments; ++k)
            s.indices.insert(s.indices.end(),
                             {at(r, k), at(r, k + 1), at(r + 1, k), at(r, k + 1), at(r + 1, k + 1), at(r + 1, k)});
    return s;
}

// Appends a stem and then two or three plates to one shape. Each plate is a hub vertex with two
// rings of 14 round it, so it takes 29 vertices.
Shape PlateCoral(unsigned seed, const glm::vec4& base, const glm::vec4& tip) {
    Shape s;
    Tube(s, {{0.0f, 0.0f, 0.0f}, {0.02f, 0.2f, 0.0f}, {0.0f, 0.38f, 0.01f}}, 0.07f, 0.05f, 5, base * 0.8f, base);
    // Tiers of plates, each a wavy disc with an uneven rim, tilted a little, the lowest widest.
    constexpr int Sides = 14;
    const int tiers = 2 + (Hash(0, 0, 9, seed) > 0.5f ? 1 : 0);
    for (int t = 0; t < tiers; ++t) {
        // Going up, the plates sit at 0.22, 0.36 and 0.5 and reach 0.55, 0.42 and 0.29, before the
        // rim noise.
        const float y = 0.22f + 0.14f * static_cast<float>(t);
        const float reach = 0.55f - 0.13f * static_cast<float>(t);
        const glm::vec2 off{0.08f * (Hash(t, 1, 9, seed) - 0.5f), 0.08f * (Hash(t, 2, 9, seed) - 0.5f)};
        const glm::vec3 centre{off.x, y, off.y};
        // Read before the plate adds its vertices, since this plate's indices count from its hub.
        const auto hub = static_cast<uint32_t>(s.positions.size());
        s.positions.push_back(centre);
        s.normals.emplace_back(0.0f, 1.0f, 0.0f);
        s.colors.push_back(base);
        for (int ring = 1; ring <= 2; ++ring)
            for (int k = 0; k < Sides; ++k) {
                const float a = 2.0f * Pi * static_cast<float>(k) / Sides;
                // The noise is sampled round a circle, so the rim meets itself without a step
                // after a full turn. The plate's number moves the sample, giving each plate
                // another outline.
                const float rim = 0.75f + 0.4f * Noise({2.0f * std::cos(a), 2.0f * std::sin(a), float(t)}, seed);
                const float r = reach * rim * (ring == 1 ? 0.5f : 1.0f);
                // Three whole waves fit round the plate, so the ends meet here too. The inner ring
                // moves by 0.04 and the rim by 0.08.
                const float wave = 0.04f * std::sin(3.0f * a + float(t)) * static_cast<float>(ring);
                const float droop = ring == 2 ? -0.05f : 0.0f;
                s.positions.push_back(centre + glm::vec3(r * std::cos(a), wave + droop, r * std::sin(a)));
                s.normals.push_back(glm::normalize(glm::vec3(0.15f * std::cos(a), 1.0f, 0.15f * std::sin(a))));
                s.colors.push_back(ring == 1 ? glm::mix(base, tip, 0.4f) : tip);
            }
        // The inner ring follows the hub and the outer ring follows that: ringAt(2, 0) is hub +
        // 15. The remainder closes each ring.
        const auto ringAt = [&](int ring, int k) {
            return hub + 1u + static_cast<uint32_t>((ring - 1) * Sides + (k % Sides));
        };
        for (int k = 0; k < Sides; ++k) {
            s.indices.insert(s.indices.end(), {hub, ringAt(1, k + 1), ringAt(1, k)});
            s.indices.insert(s.indices.end(), {ringAt(1, k), ringAt(1, k + 1), ringAt(2, k), ringAt(1, k + 1),
                                               ringAt(2, k + 1), ringAt(2, k)});
        }
    }
    return s;
}

Shape FanCoral(unsigned seed, const glm::vec4& base, const glm::vec4& tip) {
    // A sea fan: ribs spreading from a short stem in one plane, tied by cross strands into a net
    // whose rim is uneven.
    Shape s;
    constexpr int Ribs = 9, Along = 4;
    // Ribs in the middle reach furthest: up to 1.0 straight up, but only about 0.9 at the outer
    // angle of 1.05 radians. The hash shortens each by up to 15 percent.
    const auto reach = [&](float a, int rib) {
        return (0.8f + 0.2f * std::cos(a)) * (0.85f + 0.15f * Hash(rib, 0, 11, seed));
    };
    std::vector<std::vector<glm::vec2>> ribs;
    for (int rib = 0; rib < Ribs; ++rib) {
        // Neighbouring ribs are about 0.26 radians apart and shift by at most 0.06 each, so they
        // never swap places and the cross strands run in order.
        const float a = -1.05f + 2.1f * static_cast<float>(rib) / (Ribs - 1) + 0.12f * (Hash(rib, 1, 11, seed) - 0.5f);
        const float r = reach(a, rib);
        std::vector<glm::vec2> points;
        for (int j = 0; j <= Along; ++j) {
            const float t = static_cast<float>(j) / Along;
            const float bend = a * (0.75f + 0.25f * t);  // the ribs fan out most near the stem
            const float d = 0.08f + (r - 0.08f) * t;
            const glm::vec2 jitter{Hash(rib, j, 12, seed) - 0.5f, Hash(rib, j, 13, seed) - 0.5f};
            // The jitter grows with `t`: none at the stem, at most 0.025 in each direction at the
            // rim.
            points.push_back(glm::vec2(d * std::sin(bend), 0.1f + d * std::cos(bend)) + 0.05f * t * jitter);
        }
        // A short piece joins the fan's foot to the rib's first point, which lies above it.
        FanStrip(s, {{0.0f, 0.0f}, points.front()}, 0.07f, 0.05f, base, base);
        FanStrip(s, points, 0.045f, 0.025f, base, tip);
        // The points are moved away, so this must stay after the last strip drawn from them.
        ribs.push_back(std::move(points));
    }
    // Cross strands at a few distances out, through every rib's point there.
    for (int j = 2; j <= Along; ++j) {
        // Every rib has the same number of points, so point j exists on each. The strands pass
        // through points 2, 3 and 4, the last of them forming the rim.
        std::vector<glm::vec2> strand;
        for (const auto& rib : ribs) strand.push_back(rib[static_cast<size_t>(j)]);
        const glm::vec4 c = glm::mix(base, tip, static_cast<float>(j) / Along);
        FanStrip(s, strand, 0.02f, 0.02f, c, c);
    }
    return s;
}

// Copies a mesh's arrays so that it can be batched like the generated shapes. Heights stay empty,
// which the batch reads as 0.
Shape FromMesh(const engine::Mesh& mesh) {
    Shape s;
    s.positions = mesh.Positions();
    s.normals = mesh.Normals();
    s.indices = mesh.Indices();
    s.colors = mesh.Colors();
    // Add reads one colour per vertex, so a missing or mismatched list is replaced by white, which
    // leaves the tint unchanged.
    if (s.colors.size() != s.positions.size()) s.colors.assign(s.positions.size(), glm::vec4(1.0f));
    return s;
}

// Appends a transformed copy, so the shape can be added again with another transform or tint. It
// needs a normal and a colour for every position.
void Batch::Add(const Shape& shape, const glm::mat4& transform, const glm::vec4& tint, float phase, float uvScale) {
    const auto first = static_cast<uint32_t>(_shape.positions.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling. The
    // transform must be invertible, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // For a shape scaled by 2 along its own up axis and then rotated, this is still 2.
    const float length = glm::length(glm::vec3(transform[1]));  // the shape's up axis in the world
    for (size_t i = 0; i < shape.positions.size(); ++i) {
        const glm::vec3 p = glm::vec3(transform * glm::vec4(shape.positions[i], 1.0f));
        _shape.positions.push_back(p);
        _shape.normals.push_back(glm::normalize(normalMatrix * shape.normals[i]));
        _shape.colors.push_back(shape.colors[i] * tint);
        // Side-on texture coordinates: the grain runs round a stone and up it.
        _uvs.emplace_back((p.x + 0.7f * p.z) * uvScale, (p.y - 0.3f * p.z) * uvScale);
        // Shapes without heights, such as stones, get 0 for every vertex, so `_sway` keeps one
        // entry for each position.
        const float h = i < shape.height.size() ? shape.height[i] : 0.0f;
        _sway.emplace_back(h, length, phase);
    }
    // Shape indices count from 0 and are moved past the vertices already batched: with 100 there,
    // index 3 becomes 103.
    for (uint32_t index : shape.indices) _shape.indices.push_back(first + index);
}

// Leaves the batch unchanged, so more shapes can be added and another mesh built afterwards. The
// sway data is not put into the mesh here.
std::shared_ptr<engine::Mesh> Batch::Build(const std::string& name) const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(name);
    mesh->SetPositions(_shape.positions);
    mesh->SetNormals(_shape.normals);
    mesh->SetColors(_shape.colors);
    mesh->SetUvs(_uvs);
    mesh->SetIndices(_shape.indices);
    return mesh;
}

}  // namespace Aquarium::Content::SceneryMeshes
