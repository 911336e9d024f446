#include "game/content/JellyfishSpecies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "game/content/JellyfishMeshBuilder.h"
#include "game/content/JellyfishShader.h"
#include "game/content/JellyfishTextures.h"

namespace Aquarium::Content {
namespace {

using engine::BlendMode;
using engine::Material;
using engine::ShaderKind;

constexpr float Pi = 3.14159265358979f;
// The shapes below are drawn at a handy size and the whole body is scaled by this: a full-grown
// jellyfish then spans about a quarter of the tank view.
constexpr float ModelScale = 1.4f;

// A small repeatable generator: the shapes are the same on every run and every platform.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : _state(seed ? seed : 1u) {}
    float Range(float lo, float hi) {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return lo + (hi - lo) * static_cast<float>(_state & 0xFFFFFFu) / 16777216.0f;
    }

private:
    std::uint32_t _state;
};

float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::shared_ptr<Material> MakeMaterial(ShaderKind shader, BlendMode blend, const glm::vec3& emission, float specular) {
    auto m = std::make_shared<Material>(shader);
    m->SetBlend(blend);
    m->SetDoubleSided(true);  // thin, see-through tissue: both faces show
    m->SetEmission(emission);
    m->SetSpecular(specular);
    return m;
}

glm::vec3 Around(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

// A strand hanging from `start`: it drifts outward by `spread` over its length and wavers sideways.
std::vector<glm::vec3> HangingPath(const glm::vec3& start, const glm::vec3& outward, float length, float spread,
                                   float wiggle, float waves, float phase, int points) {
    const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), outward);
    std::vector<glm::vec3> path;
    path.reserve(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(points - 1);
        const float sway = wiggle * s * std::sin(2.0f * Pi * waves * s + phase);
        path.push_back(start + outward * (spread * s * (1.0f - 0.4f * s)) + side * sway + glm::vec3(0, -length * s, 0));
    }
    return path;
}

// The point of a revolved profile at around-angle phi.
glm::vec3 OnProfile(const glm::vec2& p, float phi) { return {p.x * std::cos(phi), p.y, p.x * std::sin(phi)}; }

// How finely each level of detail is cut: a share of the finest level's segments and rows (counts
// of strands are chosen per level: far away, fewer read the same).
struct Detail {
    float share;
    int level;
};
constexpr Detail Details[Presentation::JellyfishLod::Levels] = {{1.0f, 0}, {0.6f, 1}, {0.36f, 2}};

int Cut(int finest, const Detail& d, int least) {
    return std::max(least, static_cast<int>(std::lround(static_cast<float>(finest) * d.share)));
}

// The bell's vertex colour: white (the texture carries the colour), opaque near the apex and
// fading toward a soft, clear margin.
JellyfishMeshBuilder::ColorFn BellFalloff(float apex, float margin, float rimFade) {
    return [=](const glm::vec3&, const glm::vec2& uv) {
        const float v = uv.y;
        const float a =
            glm::mix(apex, margin, SmoothStep(0.0f, 1.0f, v)) * (1.0f - rimFade * SmoothStep(0.85f, 1.0f, v));
        return glm::vec4(1.0f, 1.0f, 1.0f, a);
    };
}

// The point at v (0..1) along a profile, linearly between its points.
glm::vec2 ProfileAt(const std::vector<glm::vec2>& profile, float v) {
    const float f = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(profile.size() - 1);
    const auto i = std::min(static_cast<size_t>(f), profile.size() - 2);
    return glm::mix(profile[i], profile[i + 1], f - static_cast<float>(i));
}

// A strand part of one level: its mesh and each vertex's place on its strand.
Presentation::JellyfishStrandLevel StrandLevel(const JellyfishMeshBuilder& b, const std::string& name) {
    return {b.Build(name), b.Bend()};
}

void AddStrands(JellyfishSpecies& s, const JellyfishSpecies* finest, const std::string& name,
                const JellyfishMeshBuilder& mesh, const std::string& meshName,
                const std::function<std::shared_ptr<Material>()>& material,
                const Presentation::JellyfishStrandMotion& motion, float lag) {
    const size_t index = s.strands.size();
    auto levels = std::make_shared<Presentation::JellyfishStrandLevels>();
    (*levels)[0] = StrandLevel(mesh, meshName);
    s.strands.push_back({name, levels, finest ? finest->strands[index].material : material(), motion, lag});
}

// The bell's material: tissue that lets the tank show through, more opaque at its outline (a rim
// of `rim`, opacity `rimOpacity`) and glowing softly from within (`glow`). It writes depth, so a
// jellyfish in front hides the strands and bells behind it instead of mixing with them.
std::shared_ptr<Material> BellMaterial(std::shared_ptr<engine::Texture2D> texture, const glm::vec3& glow,
                                       const glm::vec3& rim, float rimOpacity) {
    auto m = std::make_shared<Material>(JellyfishShader::Kind());
    m->SetBlend(BlendMode::Alpha);
    m->SetDoubleSided(false);  // the far wall is modelled from inside: see AddBell
    m->SetEmission(glow);
    m->SetSecondaryColor({rim, rimOpacity});
    m->SetMainTexture(std::move(texture));
    return m;
}

// Strands and arms come after every bell, so that a bell in front hides them by its depth.
std::shared_ptr<Material> StrandMaterial(std::shared_ptr<Material> m) {
    m->SetRenderQueue(Material::QueueTransparent + 10);
    return m;
}

// `profile` moved inward along its normals by `thickness`, thinning to nothing at the margin, where
// the two surfaces of the bell meet.
std::vector<glm::vec2> Inset(const std::vector<glm::vec2>& profile, float thickness) {
    std::vector<glm::vec2> inner = profile;
    const size_t n = profile.size();
    for (size_t k = 0; k < n; ++k) {
        const glm::vec2 t = profile[std::min(k + 1, n - 1)] - profile[k > 0 ? k - 1 : 0];
        const glm::vec2 outward = glm::length(t) > 1e-9f ? glm::normalize(glm::vec2(-t.y, t.x)) : glm::vec2(0, 1);
        const float v = static_cast<float>(k) / static_cast<float>(n - 1);
        inner[k] -= outward * (thickness * (1.0f - v * v));
        inner[k].x = std::max(inner[k].x, 0.0f);
    }
    inner.front().x = 0.0f;
    return inner;
}

// A whole bell in one mesh, in drawing order: the far wall seen from inside, the core (which
// shows through the near wall), the near wall and, last, anything hanging from the margin.
struct BellShape {
    std::vector<glm::vec2> profile;
    float thickness = 0.05f;
    JellyfishMeshBuilder::ColorFn color;
    std::vector<glm::vec2> core;
    JellyfishMeshBuilder::ColorFn coreColor;
    std::vector<glm::vec2> fringe;  // optional curtain from the margin
    JellyfishMeshBuilder::ColorFn fringeColor;
    JellyfishMeshBuilder::WarpFn warp;  // lobes of the margin
    /// More inside the bell, drawn with the core (gonads, say).
    std::function<void(JellyfishMeshBuilder&)> inside;
};

std::shared_ptr<engine::Mesh> AddBell(const BellShape& b, int segments, const std::string& name) {
    JellyfishMeshBuilder mesh;
    const auto inner = [&](const glm::vec3& p, const glm::vec2& uv) {
        glm::vec4 c = b.color(p, uv);
        c.a *= 0.8f;  // the inside lies behind a layer of the bell
        return c;
    };
    mesh.AddRevolve(Inset(b.profile, b.thickness), segments, inner, true, {0.0f, 1.0f}, b.warp);
    if (!b.fringe.empty()) mesh.AddRevolve(b.fringe, segments, b.fringeColor, true, {0.99f, 1.0f});
    // The core samples the texture's plain apex: its colour is its own.
    if (!b.core.empty()) mesh.AddRevolve(b.core, std::max(8, segments / 2), b.coreColor, false, {0.0f, 0.01f});
    if (b.inside) b.inside(mesh);
    mesh.AddRevolve(b.profile, segments, b.color, false, {0.0f, 1.0f}, b.warp);
    if (!b.fringe.empty()) mesh.AddRevolve(b.fringe, segments, b.fringeColor, false, {0.99f, 1.0f});
    return mesh.Build(name);
}

// A rounded body of revolution from `top` down to `bottom`, `radius` at its widest.
std::vector<glm::vec2> Lens(float radius, float top, float bottom) {
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= 7; ++k) {
        const float a = Pi * static_cast<float>(k) / 7.0f;
        profile.push_back({radius * std::sin(a), bottom + (top - bottom) * 0.5f * (1.0f + std::cos(a))});
    }
    return profile;
}

// A count for each level of detail, finest first.
int ByLevel(const Detail& d, int fine, int middle, int coarse) {
    return d.level == 0 ? fine : d.level == 1 ? middle : coarse;
}

// Strips across a frill: at a grown jellyfish's size in the tank one strip shows the ruffled edges.
int Across(int level) { return level == 0 ? 3 : 1; }

// A margin cut into `lobes` rounded lobes: the notches between them are lifted and drawn in a
// little, over the last part of the bell (from V `from`).
JellyfishMeshBuilder::WarpFn Lobes(int lobes, float lift, float inset, float from) {
    return [=](const glm::vec2& p, float phi, float v) {
        const float notch = 1.0f - std::sqrt(std::abs(std::sin(0.5f * static_cast<float>(lobes) * phi)));
        const float m = SmoothStep(from, 1.0f, v) * notch;
        return glm::vec2(p.x * (1.0f - inset * m), p.y + lift * m);
    };
}

// The height of a profile (apex first, radius growing) at radius r.
float HeightAt(const std::vector<glm::vec2>& profile, float r) {
    for (size_t i = 1; i < profile.size(); ++i)
        if (profile[i].x >= r) {
            const float w = (r - profile[i - 1].x) / std::max(profile[i].x - profile[i - 1].x, 1e-6f);
            return glm::mix(profile[i - 1].y, profile[i].y, std::clamp(w, 0.0f, 1.0f));
        }
    return profile.back().y;
}

JellyfishSpecies BuildMoonJelly(const Detail& d, const JellyfishSpecies* finest) {
    JellyfishSpecies s;
    s.name = "Jellyfish1";
    // A shallow dome, its margin curling under and cut into eight lobes.
    const float R = 2.0f, h = 1.35f;
    s.bellRadius = R;
    s.bellCentre = 0.5f;
    s.modelScale = ModelScale;
    s.colliderRadius = 0.6f * R * ModelScale;

    BellShape shape;
    shape.profile = JellyfishMeshBuilder::BellProfile(R, h, 0.58f * Pi, 0.9f, Cut(11, d, 5));
    shape.thickness = 0.14f;
    shape.color = BellFalloff(0.32f, 0.2f, 0.35f);
    shape.warp = Lobes(8, 0.16f, 0.05f, 0.75f);
    // Four horseshoe gonads just under the top of the bell, each open toward the middle.
    const std::vector<glm::vec2> roof = Inset(shape.profile, shape.thickness);
    const int points = Cut(16, d, 7), sides = ByLevel(d, 5, 3, 3);
    shape.inside = [roof, R, points, sides](JellyfishMeshBuilder& b) {
        for (int k = 0; k < 4; ++k) {
            const float a = 0.25f * Pi + 0.5f * Pi * static_cast<float>(k);
            const glm::vec3 centre = Around(a) * (0.34f * R);
            std::vector<glm::vec3> path;
            for (int i = 0; i < points; ++i) {
                // From one side of the opening round the far side to the other: 290 degrees.
                const float t = static_cast<float>(i) / static_cast<float>(points - 1);
                const float phi = a + Pi + glm::radians(35.0f) + t * glm::radians(290.0f);
                glm::vec3 p = centre + Around(phi) * (0.17f * R);
                p.y = HeightAt(roof, glm::length(glm::vec2(p.x, p.z))) - 0.1f;
                path.push_back(p);
            }
            b.AddTube(path, 0.075f * R, 0.075f * R, sides, {0.95f, 0.62f, 1.0f, 0.85f}, {0.95f, 0.62f, 1.0f, 0.85f});
        }
    };
    s.bell = {AddBell(shape, Cut(48, d, 16), "MoonJellyBell"),
              {},
              finest ? finest->bell.material
                     : BellMaterial(JellyfishTextures::MoonBell(), {0.14f, 0.1f, 0.24f}, {0.78f, 0.72f, 1.0f}, 0.5f)};

    const auto strandMaterial = [](const glm::vec3& glow) {
        return [glow] { return StrandMaterial(MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, glow, 0.3f)); };
    };
    // Four short frilled oral arms from the middle, under a bell's width long.
    Dice dice(11);
    JellyfishMeshBuilder arms;
    const int across = Across(d.level);
    const auto armColor = [](const glm::vec3&, const glm::vec2& uv) {
        const float edge = std::abs(2.0f * uv.x - 1.0f);
        const glm::vec3 rgb = glm::mix(glm::vec3(0.84f, 0.82f, 1.0f), glm::vec3(0.98f, 0.84f, 1.0f), edge);
        return glm::vec4(rgb, (0.5f + 0.3f * edge) * (1.0f - 0.5f * uv.y));
    };
    for (int k = 0; k < 4; ++k) {
        const float a = Pi * 0.25f + k * Pi * 0.5f + dice.Range(-0.15f, 0.15f);
        const auto path = HangingPath(Around(a) * (0.08f * R) + glm::vec3(0, 0.35f * h, 0), Around(a),
                                      dice.Range(2.7f, 3.1f), 0.45f, 0.12f, 0.8f, dice.Range(0, 6.28f), Cut(16, d, 6));
        arms.BeginStrand(a);
        arms.AddFrill(path, 0.55f, 0.22f, 0.7f, 4.5f, Around(a), armColor, across);
        arms.AddFrill(path, 0.4f, 0.15f, 0.7f, 4.0f, Around(a + 0.5f * Pi), armColor, across);
    }
    AddStrands(s, finest, "Arms", arms, "MoonJellyArms", strandMaterial({0.25f, 0.22f, 0.35f}),
               {0.45f, 0.25f, 1.0f, 0.1f, 0.5f, 0.0f}, 0.12f);

    // A fringe of many fine, short tentacles all round the lobed margin.
    JellyfishMeshBuilder fringe;
    const int count = ByLevel(d, 96, 40, 20);
    const glm::vec2 rim = shape.profile.back();
    const auto fringeColor = [](const glm::vec3&, const glm::vec2& uv) {
        return glm::vec4(0.85f, 0.9f, 1.0f, 0.55f * (1.0f - 0.7f * uv.y));
    };
    for (int k = 0; k < count; ++k) {
        const float a = 2.0f * Pi * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
        const glm::vec2 at = shape.warp(rim, a, 1.0f);
        const auto path = HangingPath(OnProfile(at, a) + glm::vec3(0, 0.02f, 0), Around(a), dice.Range(0.55f, 0.8f),
                                      0.25f, 0.04f, 1.0f, dice.Range(0, 6.28f),
                                      d.level == 0   ? 5
                                      : d.level == 1 ? 4
                                                     : 3);
        fringe.BeginStrand(a);
        fringe.AddFrill(path, 0.04f, 0.015f, 0.0f, 0.0f, Around(a), fringeColor, 1);
    }
    AddStrands(s, finest, "Fringe", fringe, "MoonJellyFringe", strandMaterial({0.2f, 0.22f, 0.3f}),
               {0.25f, 0.2f, 1.0f, 0.12f, 0.8f, 0.35f}, 0.05f);

    // About one pulse a second, the bell narrowing by a quarter; each pulse thrusts it a fifth of
    // a bell radius along its axis.
    s.swim = {"swim_normal", 1.05f, 0.35f, 0.25f, 0.12f, 0.3f, 0.06f, 0.0f};
    return s;
}

JellyfishSpecies BuildSpottedJelly(const Detail& d, const JellyfishSpecies* finest) {
    JellyfishSpecies s;
    s.name = "Jellyfish2";
    // A full dome flaring at the margin that lets light through; warm, its spots in the texture.
    const float R = 1.9f, h = 1.75f;
    s.bellRadius = R;
    s.bellCentre = 0.8f;
    s.modelScale = ModelScale;
    s.colliderRadius = 0.6f * R * ModelScale;

    const int rings = Cut(11, d, 5);
    const auto flare = [R](float v) { return 0.08f * R * std::pow(v, 5.0f); };
    BellShape shape;
    shape.profile = JellyfishMeshBuilder::BellProfile(R, h, 0.5f * Pi, 0.7f, rings);
    for (int i = 0; i <= rings; ++i) shape.profile[i].x += flare(static_cast<float>(i) / static_cast<float>(rings));
    shape.thickness = 0.15f;  // a thick jelly: the inside is a smaller dome
    shape.color = BellFalloff(0.5f, 0.32f, 0.35f);
    shape.warp = Lobes(16, 0.05f, 0.015f, 0.85f);
    // A deep orange heart where the arms join.
    shape.core = Lens(0.24f * R, 0.5f * h, 0.15f * h);
    shape.coreColor = [](const glm::vec3&, const glm::vec2& uv) {
        return glm::vec4(1.0f, 0.5f, 0.25f, 0.7f - 0.2f * uv.y);
    };
    std::shared_ptr<Material> bellMaterial;
    if (finest) {
        bellMaterial = finest->bell.material;
    } else {
        // The texture follows the finest profile, so spots are round on the real surface.
        const auto fine = JellyfishMeshBuilder::BellProfile(R, h, 0.5f * Pi, 0.7f, 64);
        bellMaterial = BellMaterial(JellyfishTextures::SpottedBell([fine, flare](float u, float v) {
                                        const glm::vec2 p = ProfileAt(fine, v) + glm::vec2(flare(v), 0.0f);
                                        return OnProfile(p, 2.0f * Pi * u);
                                    }),
                                    {0.24f, 0.1f, 0.04f}, {1.0f, 0.55f, 0.32f}, 0.45f);
    }
    s.bell = {AddBell(shape, Cut(40, d, 14), "SpottedJellyBell"), {}, bellMaterial};

    // Four thick arms from under the middle, frilled along their length, each ending in a
    // cluster of short lobes.
    const auto armColor = [](const glm::vec3&, const glm::vec2& uv) {
        const float edge = std::abs(2.0f * uv.x - 1.0f);
        const glm::vec3 rgb = glm::mix(glm::vec3(1.0f, 0.42f, 0.28f), glm::vec3(1.0f, 0.7f, 0.52f), edge * edge);
        return glm::vec4(rgb, (0.7f + 0.15f * edge) * (1.0f - 0.45f * uv.y * uv.y));
    };
    Dice dice(23);
    const int across = Across(d.level);
    const int sides = ByLevel(d, 6, 4, 3);
    JellyfishMeshBuilder arms;
    for (int k = 0; k < 4; ++k) {
        const float a = 0.25f * Pi + k * Pi * 0.5f + dice.Range(-0.15f, 0.15f);
        const auto path = HangingPath(Around(a) * (0.1f * R) + glm::vec3(0, 0.25f * h, 0), Around(a),
                                      dice.Range(3.4f, 3.9f), 0.5f, 0.2f, 1.1f, dice.Range(0, 6.28f), Cut(18, d, 7));
        arms.BeginStrand(a);
        arms.AddTube(path, 0.2f, 0.11f, sides, {1.0f, 0.45f, 0.3f, 0.85f}, {1.0f, 0.55f, 0.4f, 0.8f});
        arms.AddFrill(path, 0.85f, 0.45f, 0.6f, 3.5f, Around(a), armColor, across);
        arms.AddFrill(path, 0.7f, 0.35f, 0.6f, 3.0f, Around(a + 0.5f * Pi), armColor, across);
        // The cluster at the end rides with the tip.
        float depth = 0.0f;
        for (size_t i = 1; i < path.size(); ++i) depth += glm::distance(path[i - 1], path[i]);
        arms.CarryWith(1.0f, depth);
        const int lobes = ByLevel(d, 6, 4, 3);
        for (int j = 0; j < lobes; ++j) {
            const float b = a + 2.0f * Pi * static_cast<float>(j) / static_cast<float>(lobes);
            const glm::vec3 out = Around(b) * 0.35f + glm::vec3(0, -0.55f, 0);
            const glm::vec3 tip = path.back();
            arms.AddTube({tip + glm::vec3(0, 0.15f, 0), tip + out * 0.5f, tip + out}, 0.13f, 0.05f, sides - 1,
                         {1.0f, 0.62f, 0.45f, 0.85f}, {1.0f, 0.85f, 0.72f, 0.6f});
        }
    }
    AddStrands(
        s, finest, "Arms", arms, "SpottedJellyArms",
        [] {
            return StrandMaterial(MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.28f, 0.11f, 0.08f}, 0.4f));
        },
        {0.55f, 0.22f, 1.0f, 0.07f, 0.45f, 0.0f}, 0.15f);

    s.swim = {"swim_normal", 1.2f, 0.4f, 0.22f, 0.1f, 0.28f, 0.05f, 0.0f};
    return s;
}

JellyfishSpecies BuildCrystalJelly(const Detail& d, const JellyfishSpecies* finest) {
    JellyfishSpecies s;
    s.name = "Jellyfish3";
    // A tall, clear bell with full shoulders and an inward shelf at the margin; its many fine
    // canals and the margin ring glow in the texture.
    const float R = 1.6f, h = 2.5f;
    s.bellRadius = R;
    s.bellCentre = 1.1f;
    s.modelScale = ModelScale;
    s.colliderRadius = 0.6f * R * ModelScale;

    BellShape shape;
    shape.profile = JellyfishMeshBuilder::BellProfile(R, h, 0.5f * Pi, 0.55f, Cut(11, d, 5));
    const glm::vec2 rim = shape.profile.back();
    shape.profile.push_back({0.88f * R, rim.y - 0.05f});
    shape.thickness = 0.08f;
    shape.color = BellFalloff(0.32f, 0.45f, 0.0f);
    // A slender glowing stomach hanging from the apex.
    shape.core = Lens(0.12f * R, 0.92f * h, 0.45f * h);
    shape.coreColor = [](const glm::vec3&, const glm::vec2&) { return glm::vec4(0.55f, 1.0f, 0.95f, 0.75f); };
    s.bell = {AddBell(shape, Cut(36, d, 14), "CrystalJellyBell"),
              {},
              finest
                  ? finest->bell.material
                  : BellMaterial(JellyfishTextures::CrystalBell(64), {0.06f, 0.4f, 0.34f}, {0.4f, 1.0f, 0.9f}, 0.6f)};

    // Long fine tentacles all round the margin.
    Dice dice(37);
    const int count = ByLevel(d, 40, 20, 12);
    const int points = ByLevel(d, 14, 7, 5);
    JellyfishMeshBuilder tentacles;
    for (int k = 0; k < count; ++k) {
        const float a = 2.0f * Pi * static_cast<float>(k) / static_cast<float>(count) + dice.Range(-0.04f, 0.04f);
        const float length = dice.Range(4.5f, 6.5f), phase = dice.Range(0, 6.28f);
        const auto path = HangingPath(OnProfile(rim, a) * 0.96f + glm::vec3(0, -0.02f, 0), Around(a), length, 0.5f,
                                      0.15f, 1.5f, phase, points);
        tentacles.BeginStrand(a);
        tentacles.AddTube(path, 0.04f, 0.018f, 3, {0.45f, 1.0f, 0.9f, 0.7f}, {0.35f, 0.85f, 1.0f, 0.12f});
    }
    AddStrands(
        s, finest, "Tentacles", tentacles, "CrystalJellyTentacles",
        [] { return StrandMaterial(MakeMaterial(ShaderKind::Unlit, BlendMode::Additive, {}, 0.0f)); },
        {0.6f, 0.25f, 1.0f, 0.09f, 0.7f, 0.2f}, 0.1f);

    s.swim = {"swim_normal", 0.9f, 0.3f, 0.27f, 0.13f, 0.32f, 0.08f, 0.0f};
    return s;
}

// Builds every level and hands the finest species its coarser meshes; the materials are the
// finest level's, shared by all.
JellyfishSpecies BuildLevels(JellyfishSpecies (*build)(const Detail&, const JellyfishSpecies*)) {
    JellyfishSpecies s = build(Details[0], nullptr);
    const auto fill = [](JellyfishSpecies::Part& part, int level, const JellyfishSpecies::Part& from) {
        part.lods[static_cast<size_t>(level)] = from.mesh;
    };
    fill(s.bell, 0, s.bell);
    for (int level = 1; level < Presentation::JellyfishLod::Levels; ++level) {
        const JellyfishSpecies coarse = build(Details[level], &s);
        fill(s.bell, level, coarse.bell);
        for (size_t i = 0; i < s.strands.size(); ++i)
            (*s.strands[i].levels)[static_cast<size_t>(level)] = (*coarse.strands[i].levels)[0];
    }
    return s;
}

}  // namespace

size_t JellyfishSpecies::TriangleCount(int level) const {
    const auto count = [level](const Part& p) {
        const auto& mesh = p.lods[static_cast<size_t>(std::clamp(level, 0, Presentation::JellyfishLod::Levels - 1))];
        return mesh ? mesh->IndexCount() / 3 : 0;
    };
    size_t n = count(bell);
    for (const Strands& t : strands) {
        const auto& mesh =
            (*t.levels)[static_cast<size_t>(std::clamp(level, 0, Presentation::JellyfishLod::Levels - 1))];
        n += mesh.rest ? mesh.rest->IndexCount() / 3 : 0;
    }
    return n;
}

const JellyfishSpecies& JellyfishSpecies::MoonJelly() {
    static const JellyfishSpecies species = BuildLevels(&BuildMoonJelly);
    return species;
}

const JellyfishSpecies& JellyfishSpecies::SpottedJelly() {
    static const JellyfishSpecies species = BuildLevels(&BuildSpottedJelly);
    return species;
}

const JellyfishSpecies& JellyfishSpecies::CrystalJelly() {
    static const JellyfishSpecies species = BuildLevels(&BuildCrystalJelly);
    return species;
}

}  // namespace Aquarium::Content
