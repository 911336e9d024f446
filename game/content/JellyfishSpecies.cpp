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

// How finely each level of detail is cut: a share of the finest level's segments and rows, and
// whether every strand is kept (far away, half of them read the same).
struct Detail {
    float share;
    bool allStrands;
    int level;
};
constexpr Detail Details[Presentation::JellyfishLod::Levels] = {{1.0f, true, 0}, {0.6f, true, 1}, {0.36f, false, 2}};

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

// Strands cut in two: the tips hang from a pivot on the axis at the mean height of the cut and
// sway on their own a moment after the upper halves, so that the strands bend in a trailing wave.
using StrandFn = std::function<void(JellyfishMeshBuilder&, size_t, JellyfishMeshBuilder::Span)>;
constexpr float TipLag = 0.12f;

void AddCutStrands(JellyfishSpecies& s, const std::vector<std::vector<glm::vec3>>& paths, float cutShare,
                   const std::string& name, const std::string& meshName, float lag, float swayPhase,
                   const std::shared_ptr<Material>& material, const StrandFn& add) {
    std::vector<int> cuts;
    glm::vec3 pivot{0.0f};
    for (const auto& path : paths) {
        const int cut = std::clamp(static_cast<int>(std::lround(cutShare * static_cast<float>(path.size() - 1))), 1,
                                   static_cast<int>(path.size()) - 2);
        cuts.push_back(cut);
        pivot.y += path[static_cast<size_t>(cut)].y / static_cast<float>(paths.size());
    }
    JellyfishMeshBuilder upper, lower;
    lower.SetOrigin(pivot);
    for (size_t i = 0; i < paths.size(); ++i) {
        add(upper, i, {0, cuts[i]});
        add(lower, i, {cuts[i], -1});
    }
    const int parent = static_cast<int>(s.trailing.size());
    s.trailing.push_back({name, {upper.Build(meshName), {}, material}, lag, swayPhase, -1, {}});
    s.trailing.push_back(
        {name + "Tip", {lower.Build(meshName + "Tip"), {}, material}, lag + TipLag, swayPhase + 0.1f, parent, pivot});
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
};

std::shared_ptr<engine::Mesh> AddBell(const BellShape& b, int segments, const std::string& name) {
    JellyfishMeshBuilder mesh;
    const auto inner = [&](const glm::vec3& p, const glm::vec2& uv) {
        glm::vec4 c = b.color(p, uv);
        c.a *= 0.8f;  // the inside lies behind a layer of the bell
        return c;
    };
    mesh.AddRevolve(Inset(b.profile, b.thickness), segments, inner, true);
    if (!b.fringe.empty()) mesh.AddRevolve(b.fringe, segments, b.fringeColor, true, {0.99f, 1.0f});
    // The core samples the texture's plain apex: its colour is its own.
    if (!b.core.empty()) mesh.AddRevolve(b.core, std::max(8, segments / 2), b.coreColor, false, {0.0f, 0.01f});
    mesh.AddRevolve(b.profile, segments, b.color);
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

int Across(int level) { return level <= 1 ? 3 : 2; }

JellyfishSpecies BuildMoonJelly(const Detail& d, const JellyfishSpecies* finest) {
    JellyfishSpecies s;
    s.name = "Jellyfish1";
    // A wide dome a little under half as tall as it is wide, its margin curling under.
    const float R = 2.0f, h = 1.8f;
    s.bellRadius = R;
    s.bellCentre = 0.7f;
    s.modelScale = ModelScale;
    s.colliderRadius = 0.6f * R * ModelScale;

    BellShape shape;
    shape.profile = JellyfishMeshBuilder::BellProfile(R, h, 0.56f * Pi, 1.25f, Cut(11, d, 5));
    shape.thickness = 0.12f;
    shape.color = BellFalloff(0.38f, 0.22f, 0.4f);
    // The stomach and gonads glow pink-violet under the apex.
    shape.core = Lens(0.28f * R, 0.82f * h, 0.45f * h);
    shape.coreColor = [](const glm::vec3&, const glm::vec2& uv) {
        return glm::vec4(0.95f, 0.7f, 1.0f, 0.55f + 0.2f * std::sin(Pi * uv.y));
    };
    // The fringe of fine short tentacles: a soft curtain fading downward.
    const glm::vec2 rim = shape.profile.back();
    for (int k = 0; k <= 2; ++k) {
        const float t = static_cast<float>(k) / 2.0f;
        shape.fringe.push_back({rim.x * (1.0f - 0.05f * t), rim.y - 0.45f * t});
    }
    shape.fringeColor = [](const glm::vec3&, const glm::vec2& uv) {
        return glm::vec4(0.75f, 0.82f, 1.0f, 0.35f * (1.0f - uv.y));
    };
    s.bell = {AddBell(shape, Cut(32, d, 12), "MoonJellyBell"),
              {},
              finest ? finest->bell.material
                     : BellMaterial(JellyfishTextures::MoonBell(), {0.12f, 0.08f, 0.2f}, {0.78f, 0.7f, 1.0f}, 0.6f)};

    // Four frilled oral arms from the middle, hanging a bell's width below it.
    Dice dice(11);
    std::vector<std::vector<glm::vec3>> armPaths;
    std::vector<float> armAngles;
    for (int k = 0; k < 4; ++k) {
        const float a = Pi * 0.25f + k * Pi * 0.5f + dice.Range(-0.2f, 0.2f);
        armAngles.push_back(a);
        armPaths.push_back(HangingPath(Around(a) * (0.08f * R) + glm::vec3(0, 0.2f * h, 0), Around(a),
                                       dice.Range(3.0f, 3.6f), 0.5f, 0.25f, 0.8f, dice.Range(0, 6.28f), Cut(15, d, 6)));
    }
    const int across = Across(d.level);
    AddCutStrands(s, armPaths, 0.45f, "Arms", "MoonJellyArms", 0.12f, 0.25f,
                  finest ? finest->trailing[s.trailing.size()].part.material
                         : StrandMaterial(MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.25f, 0.22f, 0.35f}, 0.3f)),
                  [&](JellyfishMeshBuilder& b, size_t i, JellyfishMeshBuilder::Span span) {
                      const auto color = [](const glm::vec3&, const glm::vec2& uv) {
                          const float edge = std::abs(2.0f * uv.x - 1.0f);
                          const glm::vec3 rgb =
                              glm::mix(glm::vec3(0.82f, 0.80f, 1.0f), glm::vec3(0.97f, 0.82f, 1.0f), edge);
                          return glm::vec4(rgb, (0.55f + 0.25f * edge) * (1.0f - 0.6f * uv.y));
                      };
                      const float a = armAngles[i];
                      b.AddFrill(armPaths[i], 0.7f, 0.2f, 0.5f, 3.5f, Around(a), color, across, span);
                      b.AddFrill(armPaths[i], 0.45f, 0.12f, 0.5f, 3.0f, Around(a + 0.5f * Pi), color, across, span);
                  });

    // About one pulse a second, the bell narrowing by a quarter; each pulse thrusts it a fifth of
    // a bell radius along its axis.
    s.swim = {"swim_normal", 1.05f, 0.35f, 0.25f, 0.12f, 0.3f, 0.10f, 6.0f};
    return s;
}

JellyfishSpecies BuildSpottedJelly(const Detail& d, const JellyfishSpecies* finest) {
    JellyfishSpecies s;
    s.name = "Jellyfish2";
    // A thick, full dome flaring at the margin; warm, its spots in the texture.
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
    shape.color = BellFalloff(0.78f, 0.55f, 0.35f);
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
                                    {0.22f, 0.08f, 0.03f}, {1.0f, 0.5f, 0.3f}, 0.5f);
    }
    s.bell = {AddBell(shape, Cut(32, d, 12), "SpottedJellyBell"), {}, bellMaterial};

    // Four thick frilly arms from under the middle, long below the bell.
    const auto armColor = [](const glm::vec3&, const glm::vec2& uv) {
        const float edge = std::abs(2.0f * uv.x - 1.0f);
        const glm::vec3 rgb = glm::mix(glm::vec3(1.0f, 0.42f, 0.28f), glm::vec3(1.0f, 0.66f, 0.5f), edge * edge);
        return glm::vec4(rgb, (0.72f + 0.15f * edge) * (1.0f - 0.7f * uv.y * uv.y));
    };
    Dice dice(23);
    const int across = Across(d.level);
    std::vector<std::vector<glm::vec3>> paths;
    std::vector<float> angles;
    for (int k = 0; k < 4; ++k) {
        const float a = 0.25f * Pi + k * Pi * 0.5f + dice.Range(-0.15f, 0.15f);
        angles.push_back(a);
        paths.push_back(HangingPath(Around(a) * (0.1f * R) + glm::vec3(0, 0.25f * h, 0), Around(a),
                                    dice.Range(4.2f, 5.0f), 0.6f, 0.3f, 1.1f, dice.Range(0, 6.28f), Cut(19, d, 7)));
    }
    AddCutStrands(s, paths, 0.4f, "Arms", "SpottedJellyArms", 0.15f, 0.0f,
                  finest ? finest->trailing[s.trailing.size()].part.material
                         : StrandMaterial(MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.25f, 0.1f, 0.08f}, 0.4f)),
                  [&](JellyfishMeshBuilder& b, size_t i, JellyfishMeshBuilder::Span span) {
                      // Two ribbons crossed: an arm keeps its body from every side; wide ruffled edges.
                      b.AddFrill(paths[i], 1.0f, 0.35f, 0.45f, 2.5f, Around(angles[i]), armColor, across, span);
                      b.AddFrill(paths[i], 0.75f, 0.25f, 0.45f, 2.0f, Around(angles[i] + 0.5f * Pi), armColor, across,
                                 span);
                  });

    s.swim = {"swim_normal", 1.2f, 0.4f, 0.22f, 0.1f, 0.28f, 0.08f, 7.0f};
    return s;
}

JellyfishSpecies BuildCrystalJelly(const Detail& d, const JellyfishSpecies* finest) {
    JellyfishSpecies s;
    s.name = "Jellyfish3";
    // A tall, clear bell with full shoulders and an inward shelf at the margin; its canals and
    // margin ring glow in the texture.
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
    shape.color = BellFalloff(0.4f, 0.55f, 0.0f);
    // A slender glowing stomach hanging from the apex.
    shape.core = Lens(0.12f * R, 0.92f * h, 0.45f * h);
    shape.coreColor = [](const glm::vec3&, const glm::vec2&) { return glm::vec4(0.55f, 1.0f, 0.95f, 0.75f); };
    s.bell = {AddBell(shape, Cut(30, d, 12), "CrystalJellyBell"),
              {},
              finest
                  ? finest->bell.material
                  : BellMaterial(JellyfishTextures::CrystalBell(24), {0.06f, 0.4f, 0.34f}, {0.4f, 1.0f, 0.9f}, 0.75f)};

    // Long fine tentacles from the margin; thick enough to stay two pixels wide on a grown
    // jellyfish, so they do not shimmer.
    Dice dice(37);
    constexpr int Tentacles = 16;
    std::vector<std::vector<glm::vec3>> paths;
    for (int k = 0; k < Tentacles; ++k) {
        const float a = 2.0f * Pi * static_cast<float>(k) / Tentacles + dice.Range(-0.05f, 0.05f);
        const float length = dice.Range(4.0f, 6.0f), phase = dice.Range(0, 6.28f);
        if (!d.allStrands && k % 2 == 1) continue;
        paths.push_back(HangingPath(OnProfile(rim, a) * 0.96f + glm::vec3(0, -0.02f, 0), Around(a), length, 0.45f, 0.2f,
                                    1.5f, phase, Cut(10, d, 5)));
    }
    AddCutStrands(
        s, paths, 0.4f, "Tentacles", "CrystalJellyTentacles", 0.1f, 0.0f,
        finest ? finest->trailing[s.trailing.size()].part.material
               : StrandMaterial(MakeMaterial(ShaderKind::Unlit, BlendMode::Additive, {}, 0.0f)),
        [&](JellyfishMeshBuilder& b, size_t i, JellyfishMeshBuilder::Span span) {
            b.AddTube(paths[i], 0.055f, 0.03f, 3, {0.45f, 1.0f, 0.9f, 0.5f}, {0.35f, 0.85f, 1.0f, 0.06f}, false, span);
        });

    s.swim = {"swim_normal", 0.9f, 0.3f, 0.27f, 0.13f, 0.32f, 0.14f, 5.0f};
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
    for (auto& t : s.trailing) fill(t.part, 0, t.part);
    for (int level = 1; level < Presentation::JellyfishLod::Levels; ++level) {
        const JellyfishSpecies coarse = build(Details[level], &s);
        fill(s.bell, level, coarse.bell);
        for (size_t i = 0; i < s.trailing.size(); ++i) fill(s.trailing[i].part, level, coarse.trailing[i].part);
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
    for (const Trailing& t : trailing) n += count(t.part);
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
