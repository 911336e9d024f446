#include "game/content/JellyfishSpecies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/content/JellyfishMeshBuilder.h"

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

JellyfishSpecies BuildMoonJelly() {
    JellyfishSpecies s;
    s.name = "Jellyfish1";
    const float R = 2.2f, h = 0.7f;
    s.bellRadius = R;
    s.bellCentre = 0.28f;
    s.modelScale = ModelScale;
    s.colliderRadius = 0.6f * R * ModelScale;

    // A broad saucer whose margin curls under a little; faint canals and a brighter margin.
    const auto profile = JellyfishMeshBuilder::BellProfile(R, h, 0.54f * Pi, 1.0f, 28);
    JellyfishMeshBuilder bell;
    bell.AddRevolve(profile, 80, [](const glm::vec3&, const glm::vec2& uv) {
        const float v = uv.y;
        const float canal =
            std::pow(std::max(std::cos(2.0f * Pi * 8.0f * uv.x), 0.0f), 16.0f) * SmoothStep(0.1f, 0.3f, v);
        glm::vec3 rgb = glm::mix(glm::vec3(0.80f, 0.86f, 1.0f), glm::vec3(0.95f, 0.97f, 1.0f), v) + 0.08f * canal;
        const float a = 0.14f + 0.22f * v * v + 0.1f * SmoothStep(0.88f, 1.0f, v) + 0.10f * canal;
        return glm::vec4(rgb, a);
    });
    s.bell = {bell.Build("MoonJellyBell"),
              MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.28f, 0.32f, 0.42f}, 0.6f)};

    // Four rings in a clover round the middle, seen through the bell.
    JellyfishMeshBuilder rings;
    const float d = 0.3f * R, rho = 0.2f * R;
    const glm::vec4 ring{0.92f, 0.7f, 1.0f, 0.3f};
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 c = Around(Pi * 0.25f + k * Pi * 0.5f) * d + glm::vec3(0, 0.48f, 0);
        std::vector<glm::vec3> circle;
        for (int i = 0; i < 28; ++i) circle.push_back(c + Around(2.0f * Pi * i / 28.0f) * rho);
        rings.AddTube(circle, 0.07f, 0.07f, 6, ring, ring, true);
    }
    s.inBell.push_back(
        {rings.Build("MoonJellyRings"), MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.3f, 0.15f, 0.36f}, 0.3f)});

    // The fringe: a short, faint curtain from the margin, striped so that it reads as many fine
    // tentacles at the cost of one surface.
    const glm::vec2 rim = profile.back();
    std::vector<glm::vec2> curtain;
    for (int k = 0; k <= 6; ++k) {
        const float t = static_cast<float>(k) / 6.0f;
        curtain.push_back({rim.x * (1.0f - 0.03f * t), rim.y - 0.8f * t});
    }
    constexpr int FringeStrands = 48;
    JellyfishMeshBuilder fringe;
    fringe.AddRevolve(curtain, 4 * FringeStrands, [](const glm::vec3&, const glm::vec2& uv) {
        const float strand = 0.5f + 0.5f * std::cos(2.0f * Pi * FringeStrands * uv.x);
        return glm::vec4(0.55f, 0.65f, 0.85f, (0.08f + 0.22f * strand) * std::pow(1.0f - uv.y, 1.3f));
    });
    s.trailing.push_back(
        {"Fringe",
         {fringe.Build("MoonJellyFringe"), MakeMaterial(ShaderKind::Unlit, BlendMode::Additive, {}, 0.0f)},
         0.05f,
         0.0f});

    // Four short frilled arms from the middle.
    JellyfishMeshBuilder arms;
    Dice dice(11);
    for (int k = 0; k < 4; ++k) {
        const float a = Pi * 0.25f + k * Pi * 0.5f + dice.Range(-0.2f, 0.2f);
        const auto path = HangingPath(Around(a) * (0.08f * R) + glm::vec3(0, 0.5f * h, 0), Around(a),
                                      dice.Range(1.5f, 1.9f), 0.35f, 0.15f, 0.8f, dice.Range(0, 6.28f), 40);
        const auto color = [](const glm::vec3&, const glm::vec2& uv) {
            const float edge = std::abs(2.0f * uv.x - 1.0f);
            const glm::vec3 rgb = glm::mix(glm::vec3(0.82f, 0.80f, 1.0f), glm::vec3(0.97f, 0.82f, 1.0f), edge);
            return glm::vec4(rgb, (0.3f + 0.2f * edge) * (1.0f - 0.6f * uv.y));
        };
        arms.AddFrill(path, 0.7f, 0.2f, 0.5f, 3.5f, Around(a), color);
        arms.AddFrill(path, 0.45f, 0.12f, 0.5f, 3.0f, Around(a + 0.5f * Pi), color);
    }
    s.trailing.push_back(
        {"Arms",
         {arms.Build("MoonJellyArms"), MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.25f, 0.22f, 0.35f}, 0.3f)},
         0.12f,
         0.25f});

    s.swim = {"swim_normal", 3.4f, 0.35f, 0.13f, 0.10f, 0.08f, 0.10f, 5.0f};
    return s;
}

JellyfishSpecies BuildSpottedJelly() {
    JellyfishSpecies s;
    s.name = "Jellyfish2";
    const float R = 1.9f, h = 1.6f;
    s.bellRadius = R;
    s.bellCentre = 0.72f;
    s.modelScale = ModelScale;
    s.colliderRadius = 0.6f * R * ModelScale;

    // A tall, full dome flaring at the margin, warm and fairly opaque, with cream spots.
    constexpr int Rings = 36;
    auto profile = JellyfishMeshBuilder::BellProfile(R, h, 0.5f * Pi, 0.8f, Rings);
    for (int i = 0; i <= Rings; ++i) profile[i].x += 0.07f * R * std::pow(static_cast<float>(i) / Rings, 5.0f);
    struct Spot {
        glm::vec3 at;
        float radius;
    };
    std::vector<Spot> spots;
    Dice dice(23);
    for (int i = 0; i < 60; ++i) {
        const float v = dice.Range(0.1f, 0.86f);
        const glm::vec2 p = profile[static_cast<size_t>(std::lround(v * Rings))];
        spots.push_back({OnProfile(p, dice.Range(0.0f, 2.0f * Pi)), dice.Range(0.14f, 0.28f)});
    }
    JellyfishMeshBuilder bell;
    bell.AddRevolve(profile, 96, [spots](const glm::vec3& p, const glm::vec2& uv) {
        const float v = uv.y;
        glm::vec3 rgb = glm::mix(glm::vec3(1.0f, 0.66f, 0.36f), glm::vec3(1.0f, 0.45f, 0.22f), std::pow(v, 1.5f));
        const float scallop = 0.5f + 0.5f * std::cos(2.0f * Pi * 16.0f * uv.x);
        const float band = SmoothStep(0.86f, 0.97f, v) * (0.6f + 0.4f * scallop);
        rgb = glm::mix(rgb, glm::vec3(0.90f, 0.34f, 0.26f), band);
        float spot = 0.0f;
        for (const Spot& sp : spots)
            spot = std::max(spot, 1.0f - SmoothStep(0.45f * sp.radius, sp.radius, glm::distance(p, sp.at)));
        rgb = glm::mix(rgb, glm::vec3(1.0f, 0.98f, 0.92f), spot);
        const float a = glm::mix(0.62f + 0.2f * v, 0.97f, spot);
        return glm::vec4(rgb, a);
    });
    s.bell = {bell.Build("SpottedJellyBell"),
              MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.3f, 0.13f, 0.05f}, 0.8f)};

    // Eight long frilled arms from under the middle of the bell, in two sets that sway out of step.
    const auto armColor = [](const glm::vec3&, const glm::vec2& uv) {
        const float edge = std::abs(2.0f * uv.x - 1.0f);
        const glm::vec3 rgb = glm::mix(glm::vec3(1.0f, 0.45f, 0.28f), glm::vec3(1.0f, 0.72f, 0.5f), edge * edge);
        return glm::vec4(rgb, (0.7f + 0.15f * edge) * (1.0f - 0.7f * uv.y * uv.y));
    };
    for (int group = 0; group < 2; ++group) {
        JellyfishMeshBuilder arms;
        for (int k = group; k < 8; k += 2) {
            const float a = k * Pi * 0.25f + dice.Range(-0.15f, 0.15f);
            const auto path = HangingPath(Around(a) * (0.1f * R) + glm::vec3(0, 0.45f * h, 0), Around(a),
                                          dice.Range(4.4f, 5.3f), 0.7f, 0.25f, 1.1f, dice.Range(0, 6.28f), 60);
            // Two ribbons crossed: an arm keeps its body from every side.
            arms.AddFrill(path, 0.7f, 0.24f, 0.45f, 4.0f, Around(a), armColor);
            arms.AddFrill(path, 0.5f, 0.18f, 0.45f, 3.0f, Around(a + 0.5f * Pi), armColor);
        }
        s.trailing.push_back({group == 0 ? "ArmsA" : "ArmsB",
                              {arms.Build(group == 0 ? "SpottedJellyArmsA" : "SpottedJellyArmsB"),
                               MakeMaterial(ShaderKind::Lit, BlendMode::Alpha, {0.25f, 0.1f, 0.08f}, 0.4f)},
                              group == 0 ? 0.15f : 0.2f,
                              group == 0 ? 0.0f : 0.5f});
    }

    s.swim = {"swim_normal", 4.0f, 0.4f, 0.10f, 0.06f, 0.06f, 0.08f, 7.0f};
    return s;
}

JellyfishSpecies BuildCrystalJelly() {
    JellyfishSpecies s;
    s.name = "Jellyfish3";
    const float R = 1.7f, h = 1.3f;
    s.bellRadius = R;
    s.bellCentre = 0.58f;
    s.modelScale = ModelScale;
    s.colliderRadius = 0.6f * R * ModelScale;

    // A clear bell with full shoulders and an inward shelf at the margin; it adds light rather
    // than hiding what is behind it.
    constexpr int Rings = 30;
    auto profile = JellyfishMeshBuilder::BellProfile(R, h, 0.5f * Pi, 0.6f, Rings);
    const glm::vec2 rim = profile.back();
    profile.push_back({0.9f * R, rim.y - 0.04f});
    profile.push_back({0.8f * R, rim.y - 0.07f});
    JellyfishMeshBuilder bell;
    bell.AddRevolve(profile, 72, [](const glm::vec3&, const glm::vec2& uv) {
        const float v = uv.y;
        return glm::vec4(0.55f, 0.85f, 1.0f, 0.12f + 0.25f * v * v);
    });
    s.bell = {bell.Build("CrystalJellyBell"),
              MakeMaterial(ShaderKind::Lit, BlendMode::Additive, {0.04f, 0.1f, 0.16f}, 1.0f)};

    // Bright radial canals, a glowing margin ring and a faint stomach: all glow, unlit.
    JellyfishMeshBuilder glow;
    constexpr int Canals = 36;
    for (int c = 0; c < Canals; ++c) {
        const float phi = 2.0f * Pi * (static_cast<float>(c) + 0.5f) / Canals;
        std::vector<glm::vec3> canal;
        for (int k = 4; k <= Rings; ++k) {
            // Just outside the surface, so the canal is not hidden inside the shell.
            const glm::vec2 p = profile[static_cast<size_t>(k)];
            canal.push_back(OnProfile(p, phi) * 1.01f);
        }
        glow.AddTube(canal, 0.012f, 0.016f, 3, {0.45f, 1.0f, 0.9f, 0.12f}, {0.55f, 1.0f, 0.85f, 0.45f});
    }
    std::vector<glm::vec3> margin;
    for (int i = 0; i < 72; ++i) margin.push_back(OnProfile(rim, 2.0f * Pi * i / 72.0f));
    glow.AddTube(margin, 0.03f, 0.03f, 5, {0.5f, 1.0f, 0.75f, 0.55f}, {0.5f, 1.0f, 0.75f, 0.55f}, true);
    glow.AddRevolve({{0.0f, 0.95f * h}, {0.12f * R, 0.85f * h}, {0.1f * R, 0.5f * h}, {0.17f * R, 0.32f * h}}, 16,
                    [](const glm::vec3&, const glm::vec2&) { return glm::vec4(0.6f, 0.9f, 1.0f, 0.22f); });
    s.inBell.push_back(
        {glow.Build("CrystalJellyGlow"), MakeMaterial(ShaderKind::Unlit, BlendMode::Additive, {}, 0.0f)});

    // Many fine tentacles from the margin, in two sets.
    Dice dice(37);
    constexpr int Tentacles = 56;
    for (int group = 0; group < 2; ++group) {
        JellyfishMeshBuilder tentacles;
        for (int k = group; k < Tentacles; k += 2) {
            const float a = 2.0f * Pi * static_cast<float>(k) / Tentacles + dice.Range(-0.03f, 0.03f);
            const auto path = HangingPath(OnProfile(rim, a) * 0.96f + glm::vec3(0, -0.02f, 0), Around(a),
                                          dice.Range(3.0f, 4.6f), 0.35f, 0.15f, 1.5f, dice.Range(0, 6.28f), 24);
            tentacles.AddTube(path, 0.04f, 0.01f, 4, {0.55f, 0.95f, 1.0f, 0.45f}, {0.4f, 0.8f, 1.0f, 0.0f});
        }
        s.trailing.push_back({group == 0 ? "TentaclesA" : "TentaclesB",
                              {tentacles.Build(group == 0 ? "CrystalJellyTentaclesA" : "CrystalJellyTentaclesB"),
                               MakeMaterial(ShaderKind::Unlit, BlendMode::Additive, {}, 0.0f)},
                              group == 0 ? 0.1f : 0.16f,
                              group == 0 ? 0.0f : 0.5f});
    }

    s.swim = {"swim_normal", 2.6f, 0.3f, 0.16f, 0.10f, 0.10f, 0.14f, 4.0f};
    return s;
}

}  // namespace

const JellyfishSpecies& JellyfishSpecies::MoonJelly() {
    static const JellyfishSpecies species = BuildMoonJelly();
    return species;
}

const JellyfishSpecies& JellyfishSpecies::SpottedJelly() {
    static const JellyfishSpecies species = BuildSpottedJelly();
    return species;
}

const JellyfishSpecies& JellyfishSpecies::CrystalJelly() {
    static const JellyfishSpecies species = BuildCrystalJelly();
    return species;
}

}  // namespace Aquarium::Content
