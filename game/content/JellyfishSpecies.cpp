#include "game/content/JellyfishSpecies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "game/content/JellyfishMeshBuilder.h"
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
};
constexpr Detail Details[Presentation::JellyfishLod::Levels] = {{1.0f, true}, {0.6f, true}, {0.36f, false}};

int Cut(int finest, const Detail& d, int least) {
    return std::max(least, static_cast<int>(std::lround(static_cast<float>(finest) * d.share)));
}

std::shared_ptr<Material> Textured(std::shared_ptr<Material> m, std::shared_ptr<engine::Texture2D> texture) {
    m->SetMainTexture(std::move(texture));
    return m;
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

JellyfishSpecies BuildMoonJelly(const Detail& d, const JellyfishSpecies* finest) {
    JellyfishSpecies s;
    s.name = "Jellyfish1";
    const float R = 2.0f, h = 1.15f;
    s.bellRadius = R;
    s.bellCentre = 0.45f;
    s.modelScale = ModelScale;
    s.colliderRadius = 0.6f * R * ModelScale;

    // A dome whose margin curls under a little; the gonads and canals are in its texture.
    const auto profile = JellyfishMeshBuilder::BellProfile(R, h, 0.55f * Pi, 0.9f, Cut(13, d, 5));
    JellyfishMeshBuilder bell;
    bell.AddRevolve(profile, Cut(44, d, 14), BellFalloff(0.62f, 0.34f, 0.6f));
    s.bell = {bell.Build("MoonJellyBell"),
              {},
              finest ? finest->bell.material
                     : Textured(MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.3f, 0.34f, 0.46f}, 0.6f),
                                JellyfishTextures::MoonBell())};

    // A brighter, nearly opaque core under the apex: the stomach, which glows through the bell.
    JellyfishMeshBuilder core;
    core.AddRevolve(
        {{0.0f, 0.78f * h}, {0.15f * R, 0.72f * h}, {0.2f * R, 0.55f * h}, {0.1f * R, 0.42f * h}}, Cut(16, d, 8),
        [](const glm::vec3&, const glm::vec2& uv) { return glm::vec4(0.8f, 0.7f, 0.95f, 0.42f - 0.2f * uv.y); });
    s.inBell.push_back({core.Build("MoonJellyCore"),
                        {},
                        finest ? finest->inBell[0].material
                               : MakeMaterial(ShaderKind::Unlit, BlendMode::Alpha, {0.12f, 0.1f, 0.16f}, 0.0f)});

    // The fringe: a short, faint curtain from the margin, its strands in the texture.
    const glm::vec2 rim = profile.back();
    std::vector<glm::vec2> curtain;
    for (int k = 0; k <= 3; ++k) {
        const float t = static_cast<float>(k) / 3.0f;
        curtain.push_back({rim.x * (1.0f - 0.04f * t), rim.y - 0.5f * t});
    }
    JellyfishMeshBuilder fringe;
    fringe.AddRevolve(curtain, Cut(44, d, 14), [](const glm::vec3&, const glm::vec2& uv) {
        return glm::vec4(0.6f, 0.7f, 0.9f, 0.3f * std::pow(1.0f - uv.y, 1.5f));
    });
    s.trailing.push_back({"Fringe",
                          {fringe.Build("MoonJellyFringe"),
                           {},
                           finest ? finest->trailing[0].part.material
                                  : Textured(MakeMaterial(ShaderKind::Unlit, BlendMode::Additive, {}, 0.0f),
                                             JellyfishTextures::Strands(64))},
                          0.05f,
                          0.0f});

    // Four short frilled arms from the middle.
    Dice dice(11);
    std::vector<std::vector<glm::vec3>> armPaths;
    std::vector<float> armAngles;
    for (int k = 0; k < 4; ++k) {
        const float a = Pi * 0.25f + k * Pi * 0.5f + dice.Range(-0.2f, 0.2f);
        armAngles.push_back(a);
        armPaths.push_back(HangingPath(Around(a) * (0.08f * R) + glm::vec3(0, 0.4f * h, 0), Around(a),
                                       dice.Range(1.7f, 2.1f), 0.35f, 0.18f, 0.8f, dice.Range(0, 6.28f),
                                       Cut(17, d, 6)));
    }
    const int across = d.allStrands ? 4 : 2;
    AddCutStrands(s, armPaths, 0.45f, "Arms", "MoonJellyArms", 0.12f, 0.25f,
                  finest ? finest->trailing[s.trailing.size()].part.material
                         : MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.25f, 0.22f, 0.35f}, 0.3f),
                  [&](JellyfishMeshBuilder& b, size_t i, JellyfishMeshBuilder::Span span) {
                      const auto color = [](const glm::vec3&, const glm::vec2& uv) {
                          const float edge = std::abs(2.0f * uv.x - 1.0f);
                          const glm::vec3 rgb =
                              glm::mix(glm::vec3(0.82f, 0.80f, 1.0f), glm::vec3(0.97f, 0.82f, 1.0f), edge);
                          return glm::vec4(rgb, (0.34f + 0.2f * edge) * (1.0f - 0.6f * uv.y));
                      };
                      const float a = armAngles[i];
                      b.AddFrill(armPaths[i], 0.7f, 0.2f, 0.5f, 3.5f, Around(a), color, across, span);
                      b.AddFrill(armPaths[i], 0.45f, 0.12f, 0.5f, 3.0f, Around(a + 0.5f * Pi), color, across, span);
                  });

    // About one pulse a second, the bell narrowing by a quarter.
    s.swim = {"swim_normal", 1.05f, 0.35f, 0.25f, 0.12f, 0.08f, 0.10f, 6.0f};
    return s;
}

JellyfishSpecies BuildSpottedJelly(const Detail& d, const JellyfishSpecies* finest) {
    JellyfishSpecies s;
    s.name = "Jellyfish2";
    const float R = 1.9f, h = 1.6f;
    s.bellRadius = R;
    s.bellCentre = 0.72f;
    s.modelScale = ModelScale;
    s.colliderRadius = 0.6f * R * ModelScale;

    // A tall, full dome flaring at the margin; warm and translucent, its spots in the texture.
    const int rings = Cut(13, d, 5);
    auto profile = JellyfishMeshBuilder::BellProfile(R, h, 0.5f * Pi, 0.8f, rings);
    const auto flare = [R](float v) { return 0.07f * R * std::pow(v, 5.0f); };
    for (int i = 0; i <= rings; ++i) profile[i].x += flare(static_cast<float>(i) / static_cast<float>(rings));
    JellyfishMeshBuilder bell;
    bell.AddRevolve(profile, Cut(44, d, 14), BellFalloff(0.8f, 0.5f, 0.45f));
    std::shared_ptr<Material> bellMaterial;
    if (finest) {
        bellMaterial = finest->bell.material;
    } else {
        // The texture follows the finest profile, so spots are round on the real surface.
        const auto fine = JellyfishMeshBuilder::BellProfile(R, h, 0.5f * Pi, 0.8f, 64);
        bellMaterial = Textured(MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.4f, 0.2f, 0.08f}, 0.7f),
                                JellyfishTextures::SpottedBell([fine, flare](float u, float v) {
                                    const glm::vec2 p = ProfileAt(fine, v) + glm::vec2(flare(v), 0.0f);
                                    return OnProfile(p, 2.0f * Pi * u);
                                }));
    }
    s.bell = {bell.Build("SpottedJellyBell"), {}, bellMaterial};

    // A deeper orange core where the arms join.
    JellyfishMeshBuilder core;
    core.AddRevolve(
        {{0.0f, 0.7f * h}, {0.22f * R, 0.6f * h}, {0.28f * R, 0.4f * h}, {0.16f * R, 0.3f * h}}, Cut(16, d, 8),
        [](const glm::vec3&, const glm::vec2& uv) { return glm::vec4(1.0f, 0.55f, 0.3f, 0.75f - 0.3f * uv.y); });
    s.inBell.push_back({core.Build("SpottedJellyCore"),
                        {},
                        finest ? finest->inBell[0].material
                               : MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.2f, 0.08f, 0.03f}, 0.3f)});

    // Four thick frilly arms from under the middle, in two pairs that sway out of step.
    const auto armColor = [](const glm::vec3&, const glm::vec2& uv) {
        const float edge = std::abs(2.0f * uv.x - 1.0f);
        const glm::vec3 rgb = glm::mix(glm::vec3(1.0f, 0.45f, 0.28f), glm::vec3(1.0f, 0.78f, 0.55f), edge * edge);
        return glm::vec4(rgb, (0.72f + 0.15f * edge) * (1.0f - 0.7f * uv.y * uv.y));
    };
    Dice dice(23);
    const int across = d.allStrands ? 4 : 2;
    for (int group = 0; group < 2; ++group) {
        std::vector<std::vector<glm::vec3>> paths;
        std::vector<float> angles;
        for (int k = group; k < 4; k += 2) {
            const float a = 0.25f * Pi + k * Pi * 0.5f + dice.Range(-0.15f, 0.15f);
            angles.push_back(a);
            paths.push_back(HangingPath(Around(a) * (0.1f * R) + glm::vec3(0, 0.4f * h, 0), Around(a),
                                        dice.Range(4.4f, 5.3f), 0.6f, 0.3f, 1.1f, dice.Range(0, 6.28f), Cut(21, d, 7)));
        }
        AddCutStrands(
            s, paths, 0.4f, group == 0 ? "ArmsA" : "ArmsB", group == 0 ? "SpottedJellyArmsA" : "SpottedJellyArmsB",
            group == 0 ? 0.15f : 0.2f, group == 0 ? 0.0f : 0.5f,
            finest ? finest->trailing[s.trailing.size()].part.material
                   : MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.25f, 0.1f, 0.08f}, 0.4f),
            [&](JellyfishMeshBuilder& b, size_t i, JellyfishMeshBuilder::Span span) {
                // Two ribbons crossed: an arm keeps its body from every side; wide ruffled edges.
                b.AddFrill(paths[i], 1.0f, 0.35f, 0.45f, 2.5f, Around(angles[i]), armColor, across, span);
                b.AddFrill(paths[i], 0.75f, 0.25f, 0.45f, 2.0f, Around(angles[i] + 0.5f * Pi), armColor, across, span);
            });
    }

    s.swim = {"swim_normal", 1.2f, 0.4f, 0.22f, 0.1f, 0.06f, 0.08f, 7.0f};
    return s;
}

JellyfishSpecies BuildCrystalJelly(const Detail& d, const JellyfishSpecies* finest) {
    JellyfishSpecies s;
    s.name = "Jellyfish3";
    const float R = 1.7f, h = 1.3f;
    s.bellRadius = R;
    s.bellCentre = 0.58f;
    s.modelScale = ModelScale;
    s.colliderRadius = 0.6f * R * ModelScale;

    // A clear bell with full shoulders and an inward shelf at the margin; it adds light rather
    // than hiding what is behind it. Its canals and margin ring are in the texture.
    auto profile = JellyfishMeshBuilder::BellProfile(R, h, 0.5f * Pi, 0.6f, Cut(12, d, 5));
    const glm::vec2 rim = profile.back();
    profile.push_back({0.9f * R, rim.y - 0.04f});
    JellyfishMeshBuilder bell;
    bell.AddRevolve(profile, Cut(40, d, 14), BellFalloff(0.55f, 0.75f, 0.0f));
    s.bell = {bell.Build("CrystalJellyBell"),
              {},
              finest ? finest->bell.material
                     : Textured(MakeMaterial(ShaderKind::Unlit, BlendMode::Additive, {0.0f, 0.03f, 0.05f}, 0.0f),
                                JellyfishTextures::CrystalBell(24))};

    // A faint glowing stomach.
    JellyfishMeshBuilder core;
    core.AddRevolve({{0.0f, 0.95f * h}, {0.12f * R, 0.85f * h}, {0.1f * R, 0.5f * h}, {0.17f * R, 0.32f * h}},
                    Cut(12, d, 6),
                    [](const glm::vec3&, const glm::vec2&) { return glm::vec4(0.6f, 0.95f, 1.0f, 0.3f); });
    s.inBell.push_back(
        {core.Build("CrystalJellyCore"),
         {},
         finest ? finest->inBell[0].material : MakeMaterial(ShaderKind::Unlit, BlendMode::Additive, {}, 0.0f)});

    // Long fine tentacles from the margin, in two sets; thick enough to stay two pixels wide
    // on a grown jellyfish, so they do not shimmer.
    Dice dice(37);
    constexpr int Tentacles = 20;
    for (int group = 0; group < 2; ++group) {
        std::vector<std::vector<glm::vec3>> paths;
        for (int k = group; k < Tentacles; k += 2) {
            const float a = 2.0f * Pi * static_cast<float>(k) / Tentacles + dice.Range(-0.05f, 0.05f);
            const float length = dice.Range(4.0f, 6.0f), phase = dice.Range(0, 6.28f);
            if (!d.allStrands && k % 4 >= 2) continue;
            paths.push_back(HangingPath(OnProfile(rim, a) * 0.96f + glm::vec3(0, -0.02f, 0), Around(a), length, 0.45f,
                                        0.2f, 1.5f, phase, Cut(13, d, 5)));
        }
        AddCutStrands(s, paths, 0.4f, group == 0 ? "TentaclesA" : "TentaclesB",
                      group == 0 ? "CrystalJellyTentaclesA" : "CrystalJellyTentaclesB", group == 0 ? 0.1f : 0.16f,
                      group == 0 ? 0.0f : 0.5f,
                      finest ? finest->trailing[s.trailing.size()].part.material
                             : MakeMaterial(ShaderKind::Unlit, BlendMode::Additive, {}, 0.0f),
                      [&](JellyfishMeshBuilder& b, size_t i, JellyfishMeshBuilder::Span span) {
                          b.AddTube(paths[i], 0.055f, 0.03f, 3, {0.55f, 0.95f, 1.0f, 0.5f}, {0.4f, 0.8f, 1.0f, 0.05f},
                                    false, span);
                      });
    }

    s.swim = {"swim_normal", 0.9f, 0.3f, 0.27f, 0.13f, 0.1f, 0.14f, 5.0f};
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
    for (auto& p : s.inBell) fill(p, 0, p);
    for (auto& t : s.trailing) fill(t.part, 0, t.part);
    for (int level = 1; level < Presentation::JellyfishLod::Levels; ++level) {
        const JellyfishSpecies coarse = build(Details[level], &s);
        fill(s.bell, level, coarse.bell);
        for (size_t i = 0; i < s.inBell.size(); ++i) fill(s.inBell[i], level, coarse.inBell[i]);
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
    for (const Part& p : inBell) n += count(p);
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
