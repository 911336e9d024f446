#include "game/content/Backgrounds.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Motion.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"
#include "game/content/BackgroundMood.h"
#include "game/content/SceneContent.h"
#include "game/content/SceneryMeshes.h"
#include "game/content/TankContent.h"
#include "game/content/WaterTextures.h"
#include "game/domain/BackgroundController.h"

namespace Aquarium::Content {
namespace {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using MaterialPtr = std::shared_ptr<Material>;

// The sand reaches from under the camera's lowest ray to the skyline; the skyline stands far
// behind the treasure box spot, wide enough to fill the view at its distance.
// Both reach far past the sides of the widest window.
constexpr float SandWidth = 130.0f, SandDepth = 62.0f, SandCentreZ = 7.0f;
constexpr float SkylineZ = 31.0f, SkylineWidth = 220.0f, SkylineHeight = 34.0f;
// The fog (BackgroundMood) fades the distance into the water; a light tint of distant sand and
// scenery towards the water's colour adds to it, so depth reads even in the fog's clear range.
constexpr float HazeStartZ = -4.0f, HazeEndZ = SkylineZ;
constexpr float MaxHaze = 0.35f;

float Haze(float z) { return MaxHaze * engine::Mathf::InverseLerp(HazeStartZ, HazeEndZ, z); }

// The far ridge's program: the fog's colour through the texture's alpha (times the colour's).
const char* const SkylineVertex = R"(
#include "mesh-inputs"
out vec2 vUv;
void main() {
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const SkylineFragment = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(uFogColor, uColor.a * texture(uMainTex, vUv).a);
}
)";

engine::ShaderKind SkylineKind() {
    static const bool registered = [] {
        engine::ShaderLibrary::Get().Register({"skyline", SkylineVertex, SkylineFragment});
        return true;
    }();
    (void)registered;
    return {"skyline"};
}

// Five stones that every background's rocks are drawn from, turned and scaled: large ones in
// full detail, smaller ones with fewer facets (their facets are as large on screen).
const SceneryMeshes::Shape& StoneVariant(int i, bool large) {
    static const SceneryMeshes::Shape shapes[] = {SceneryMeshes::Stone(11u), SceneryMeshes::Stone(23u),
                                                  SceneryMeshes::Stone(37u), SceneryMeshes::Stone(41u),
                                                  SceneryMeshes::Stone(53u)};
    static const SceneryMeshes::Shape smaller[] = {SceneryMeshes::Stone(11u, 9, 6), SceneryMeshes::Stone(23u, 9, 6),
                                                   SceneryMeshes::Stone(37u, 9, 6), SceneryMeshes::Stone(41u, 9, 6),
                                                   SceneryMeshes::Stone(53u, 9, 6)};
    return large ? shapes[i % 5] : smaller[i % 5];
}

// Cheap stones for the small pebbles, where the facets are a few pixels.
const SceneryMeshes::Shape& PebbleVariant(int i) {
    static const SceneryMeshes::Shape shapes[] = {SceneryMeshes::Stone(61u, 7, 5), SceneryMeshes::Stone(67u, 7, 5),
                                                  SceneryMeshes::Stone(71u, 7, 5)};
    return shapes[i % 3];
}

// A ray of light through the water that sways slowly about its top and breathes in brightness.
class RaySway : public engine::Component {
public:
    glm::vec3 euler{0.0f};
    float phase = 0.0f;
    float alpha = 0.1f;
    std::shared_ptr<Material> material;  // this ray's own

protected:
    void Update() override {
        const float t = static_cast<float>(engine::Time::GameTime());
        const float swing = engine::Motion::SwayScale() *
                            (4.0f * std::sin(0.21f * t + phase) + 1.5f * std::sin(0.53f * t + 2.0f * phase));
        GetTransform().SetLocalRotation(engine::Mathf::Euler(euler + glm::vec3(0.0f, 0.0f, swing)));
        if (material) {
            glm::vec4 c = material->Color();
            c.a = alpha * (0.65f + 0.35f * std::sin(0.37f * t + 1.7f * phase));
            material->SetColor(c);
        }
    }
};

// The plants of one background (one merged mesh) sway in the current: every vertex is bent
// sideways by an amount that grows with its height up its blade, in a slow wave that travels up
// the blade, each blade at its own phase.
class PlantSway : public engine::Component {
public:
    std::shared_ptr<Mesh> mesh;  // the plants' own mesh
    std::vector<glm::vec3> rest;
    std::vector<glm::vec3> sway;  // height up the blade (0..1), blade length, phase
    float amount = 0.12f;

protected:
    void Update() override {
        if (!mesh || rest.size() != sway.size()) return;
        const float t = static_cast<float>(engine::Time::GameTime());
        std::vector<glm::vec3> moved = rest;
        for (size_t i = 0; i < moved.size(); ++i) {
            const float h = sway[i].x;
            if (h <= 0.0f) continue;
            const float bend = amount * engine::Motion::DriftScale() * sway[i].y * h * h, phase = sway[i].z;
            moved[i].x += bend * std::sin(0.9f * t + phase - 1.6f * h);
            moved[i].z += 0.4f * bend * std::sin(0.6f * t + 1.3f * phase - 1.2f * h);
        }
        mesh->SetPositions(std::move(moved));
    }
};

// The background's own light is the base the spot lights' cycle washes over.
class PoolTint : public engine::Component {
public:
    glm::vec3 base{1.0f};
    float strength = 0.3f;

protected:
    void OnEnable() override {
        if (GameObject* go = GameObject::Find("BackgroundController"))
            if (auto* lights = go->GetComponent<Domain::BackgroundController>()) lights->SetTint(base, strength);
    }
};

MaterialPtr Lit(const glm::vec4& color, const glm::vec3& emission = glm::vec3(0.0f), float specular = 0.0f) {
    auto m = std::make_shared<Material>(engine::ShaderKind::Lit);
    m->SetColor(color);
    m->SetEmission(emission);
    m->SetSpecular(specular);
    return m;
}

// Weathered stone: the detail texture gives its facets grain, strata and pale crusts.
MaterialPtr StoneMaterial(const glm::vec4& color, const glm::vec3& emission, unsigned seed) {
    auto m = Lit(color, emission, 0.08f);
    m->SetMainTexture(WaterTextures::RockDetail(seed));
    return m;
}

// Thin scenery seen from both sides (ribbons, fans).
MaterialPtr TwoSided(MaterialPtr m) {
    m->SetDoubleSided(true);
    return m;
}

// Places scenery pieces under one background object.
class Scenery {
public:
    /// `water` is the colour distant things fade into (the background's horizon).
    Scenery(engine::Scene& scene, GameObject* root, const glm::vec4& water)
        : _scene(scene), _root(root), _water(water) {}

    /// A lit piece (hazed by its distance) or an unlit one (as given).
    GameObject* Piece(const std::string& name, const std::shared_ptr<Mesh>& mesh, const MaterialPtr& material,
                      const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f),
                      const glm::vec3& scale = glm::vec3(1.0f)) {
        GameObject* go = _scene.CreateGameObject(name, &_root->GetTransform());
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetRotation(engine::Mathf::Euler(euler));
        go->GetTransform().SetLocalScale(scale);
        go->AddComponent<engine::MeshRenderer>(mesh, Hazed(material, position.z));
        return go;
    }

    /// The ground: tessellated so that the spot lights' pools show on it, and hazed per vertex
    /// towards the water's colour with the distance.
    void Sand(const glm::vec4& color, unsigned seed) {
        auto m = Lit(color);
        m->SetMainTexture(WaterTextures::SandRipples(seed));
        m->SetTextureScale({8.0f * SandWidth / 64.0f, 8.0f});
        std::shared_ptr<Mesh> mesh = engine::MeshFactory::Quad(SandWidth, SandDepth, 64, 32);
        // The lit sand is about this bright; the haze aims at the water's colour on screen.
        constexpr float TypicalLight = 0.9f;
        const glm::vec3 target = glm::clamp(glm::vec3(_water) / (glm::vec3(color) * TypicalLight), 0.0f, 1.0f);
        // Low dunes and wind ripples raised out of the plane (its front faces -Z, up in the world).
        auto height = [seed](float x, float y) {
            const float ripple = 0.07f * std::sin(1.1f * x + 0.6f * std::sin(0.23f * y) + 0.2f * y);
            const float dune = 0.5f * (SceneryMeshes::Noise({0.08f * x, 0.08f * y, 0.5f}, seed) - 0.5f);
            return ripple + dune;
        };
        std::vector<glm::vec3> raised;
        std::vector<glm::vec3> normals;
        for (const glm::vec3& p : mesh->Positions()) {
            constexpr float e = 0.05f;
            const float hx = (height(p.x + e, p.y) - height(p.x - e, p.y)) / (2.0f * e);
            const float hy = (height(p.x, p.y + e) - height(p.x, p.y - e)) / (2.0f * e);
            raised.emplace_back(p.x, p.y, -height(p.x, p.y));
            normals.push_back(glm::normalize(glm::vec3(-hx, -hy, -1.0f)));
        }
        mesh->SetPositions(std::move(raised));
        mesh->SetNormals(std::move(normals));
        std::vector<glm::vec4> colors;
        for (const glm::vec3& p : mesh->Positions()) {
            const float haze = Haze(SandCentreZ + p.y);  // the quad's y becomes world z
            colors.emplace_back(glm::mix(glm::vec3(1.0f), target, haze), 1.0f);
        }
        mesh->SetColors(std::move(colors));
        AddSkirt(*mesh, target);
        GameObject* go = _scene.CreateGameObject("Sand", &_root->GetTransform());
        go->GetTransform().SetPosition({0.0f, SandLevel, SandCentreZ});
        go->GetTransform().SetRotation(engine::Mathf::Euler({90.0f, 0.0f, 0.0f}));  // facing up
        go->AddComponent<engine::MeshRenderer>(mesh, m);
    }

    /// A wide, flat margin round the sand, a little below it, in the colour of the farthest sand:
    /// turned to look along the floor (the free view), the ground fades into the fog instead of
    /// ending in an edge against the water.
    static void AddSkirt(Mesh& mesh, const glm::vec3& farColor) {
        std::vector<glm::vec3> positions = mesh.Positions(), normals = mesh.Normals();
        std::vector<glm::vec2> uvs = mesh.Uvs();
        std::vector<glm::vec4> colors = mesh.Colors();
        std::vector<uint32_t> indices = mesh.Indices();
        // Keep the quad's winding: its first triangle's turn about the front (-Z).
        const glm::vec3 n =
            glm::cross(positions[indices[1]] - positions[indices[0]], positions[indices[2]] - positions[indices[0]]);
        const bool frontIsNegativeZ = n.z < 0.0f;
        constexpr float Reach = 260.0f, Inset = 1.5f, Drop = 0.5f;
        const float ix = 0.5f * SandWidth - Inset, iy = 0.5f * SandDepth - Inset;
        const glm::vec2 inner[4] = {{-ix, -iy}, {ix, -iy}, {ix, iy}, {-ix, iy}};
        const glm::vec2 outer[4] = {{-Reach, -Reach}, {Reach, -Reach}, {Reach, Reach}, {-Reach, Reach}};
        const auto first = static_cast<uint32_t>(positions.size());
        for (const glm::vec2* ring : {inner, outer})
            for (int i = 0; i < 4; ++i) {
                positions.emplace_back(ring[i], Drop);  // +Z is down in the world
                normals.emplace_back(0.0f, 0.0f, -1.0f);
                uvs.emplace_back(ring[i].x / SandWidth + 0.5f, ring[i].y / SandDepth + 0.5f);
                colors.emplace_back(farColor, 1.0f);
            }
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t a = first + i, b = first + (i + 1) % 4, c = first + 4 + i, d = first + 4 + (i + 1) % 4;
            // The corners go round anticlockwise seen from +Z, so a, b, c turns about -Z.
            if (frontIsNegativeZ)
                indices.insert(indices.end(), {a, b, c, b, d, c});
            else
                indices.insert(indices.end(), {a, c, b, b, c, d});
        }
        mesh.SetPositions(std::move(positions));
        mesh.SetNormals(std::move(normals));
        mesh.SetUvs(std::move(uvs));
        mesh.SetColors(std::move(colors));
        mesh.SetIndices(std::move(indices));
    }

    /// The far ridge against the water. It stands beyond the fog's end (its corners lie well over
    /// a hundred units to the sides), so it is drawn in the fog's colour: a silhouette of the
    /// water's own colour in front of the lighter water above, its outline the texture's alpha.
    /// Three lengths of the ridge side by side: its ends lie deep in the fog, out of sight even in
    /// the free view.
    void Skyline(const glm::vec4& color, float jaggedness, unsigned seed) {
        auto m = std::make_shared<Material>(SkylineKind());
        auto texture = WaterTextures::Skyline(jaggedness, seed);
        texture->SetWrap(engine::WrapMode::Clamp);  // the transparent top must not wrap onto the opaque bottom
        m->SetMainTexture(texture);
        m->SetColor(color);
        m->SetBlend(engine::BlendMode::Alpha);
        // Each length is a row of columns that end where the texture above them turns clear: the
        // water over the ridge is most of the quad on screen, and blending nothing there still
        // costs a software rasteriser its time. Neighbouring columns share their top corner.
        constexpr int Columns = 64;
        const std::vector<float> clear = WaterTextures::SkylineClearAbove(jaggedness, seed, Columns);
        std::vector<float> tops(Columns + 1);
        for (int i = 0; i <= Columns; ++i)
            tops[static_cast<size_t>(i)] = std::max(clear[static_cast<size_t>((i + Columns - 1) % Columns)],
                                                    clear[static_cast<size_t>(i % Columns)]);
        std::shared_ptr<Mesh> one = engine::MeshFactory::Quad(SkylineWidth, SkylineHeight);
        // The quad's corner at each uv corner, so the columns keep its winding.
        glm::vec3 corner[2][2]{};
        for (size_t i = 0; i < one->Positions().size(); ++i) {
            const glm::vec2 uv = one->Uvs()[i];
            corner[uv.x > 0.5f][uv.y > 0.5f] = one->Positions()[i];
        }
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec2> uvs;
        std::vector<uint32_t> indices;
        for (int copy = -1; copy <= 1; ++copy) {
            const glm::vec3 shift(SkylineWidth * static_cast<float>(copy), 0.0f, 0.0f);
            for (int c = 0; c < Columns; ++c) {
                const auto first = static_cast<uint32_t>(positions.size());
                for (size_t i = 0; i < one->Positions().size(); ++i) {
                    const glm::vec2 k = one->Uvs()[i];
                    const int edge = c + (k.x > 0.5f ? 1 : 0);
                    const float u = static_cast<float>(edge) / Columns;
                    const float v = k.y > 0.5f ? tops[static_cast<size_t>(edge)] : 0.0f;
                    const glm::vec3 bottom = glm::mix(corner[0][0], corner[1][0], u);
                    const glm::vec3 top = glm::mix(corner[0][1], corner[1][1], u);
                    positions.push_back(glm::mix(bottom, top, v) + shift);
                    uvs.emplace_back(u, v);
                    normals.push_back(one->Normals()[i]);
                }
                for (uint32_t i : one->Indices()) indices.push_back(first + i);
            }
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName("Skyline");
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        Piece("Skyline", mesh, m, {0.0f, SandLevel - 1.0f + SkylineHeight * 0.5f, SkylineZ});
    }

    /// Rays of light slanting down through the water behind the tank, added on top of it.
    void Rays(const glm::vec4& color, int count, unsigned seed) {
        const std::shared_ptr<Mesh> quad = engine::MeshFactory::Quad(1.0f, 1.0f);
        for (int i = 0; i < count; ++i) {
            // A fixed scatter from the seed: spread across the view, at varying depth and slant.
            const float k = static_cast<float>((seed * 7u + static_cast<unsigned>(i) * 13u) % 17u) / 16.0f;
            const float x =
                -16.0f + 32.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count) + 3.0f * (k - 0.5f);
            const float z = 10.0f + 14.0f * k;
            const float width = 2.5f + 3.0f * k;
            auto m = std::make_shared<Material>(engine::ShaderKind::Unlit);
            m->SetMainTexture(WaterTextures::LightRay());
            m->SetColor(color);
            m->SetBlend(engine::BlendMode::Additive);
            const glm::vec3 euler{0.0f, 0.0f, -12.0f + 10.0f * k};
            GameObject* ray = Piece("LightRay", quad, m, {x, 12.0f, z}, euler, {width, 34.0f, 1.0f});
            auto* sway = ray->AddComponent<RaySway>();
            sway->euler = euler;
            sway->phase = 2.4f * static_cast<float>(i) + 5.0f * k;
            sway->alpha = color.a;
            sway->material = m;
        }
    }

    /// A layer of scenery: every piece added to it is drawn in one mesh with `material`.
    int Layer(const std::string& name, const MaterialPtr& material, bool sways = false) {
        _layers.push_back({name, material, {}, sways});
        return static_cast<int>(_layers.size()) - 1;
    }

    /// A weathered stone, partly sunk in the sand.
    void Rock(int layer, const glm::vec3& at, const glm::vec3& size, float yaw = 0.0f) {
        Add(layer, StoneVariant(_rocks++, std::max(size.x, size.y) >= 3.0f), at, {0.0f, yaw, 0.0f}, size);
    }

    /// A small stone, cheaper to draw, half sunk.
    void Pebble(int layer, const glm::vec3& at, float size, float yaw = 0.0f) {
        Add(layer, PebbleVariant(_rocks++), {at.x, SandLevel + 0.05f * size, at.z}, {0.0f, yaw, 0.0f},
            glm::vec3(size) * glm::vec3(1.0f, 0.6f, 0.85f));
    }

    /// A group of stones of very unequal sizes, as rocks lie on a sea floor: one boulder sunk deep
    /// in the sand, a smaller one leaning on it, pebbles scattered at their feet.
    void RockCluster(int layer, const glm::vec3& at, float size, int count, unsigned seed) {
        using SceneryMeshes::Hash;
        const float squat = 0.6f + 0.3f * Hash(0, 4, 0, seed);
        Rock(layer, {at.x, SandLevel + 0.02f * size, at.z},
             {size, squat * size, (0.7f + 0.3f * Hash(0, 5, 0, seed)) * size},
             37.0f * at.x + 90.0f * Hash(0, 6, 0, seed));
        for (int i = 1; i < count; ++i) {
            const float a = 2.3f * static_cast<float>(i) + 6.0f * Hash(i, 1, 0, seed);
            // The second stone is middling, the rest fall off quickly to pebbles.
            const float k = (i == 1 ? 0.45f : 0.28f / static_cast<float>(i - 1)) * (0.75f + 0.5f * Hash(i, 2, 0, seed));
            const float r = size * (0.45f + 0.35f * Hash(i, 3, 0, seed) + 0.1f * static_cast<float>(i));
            const glm::vec3 p{at.x + r * std::cos(a), SandLevel + 0.08f * size * k, at.z + 0.7f * r * std::sin(a)};
            if (k * size < 0.7f)
                Pebble(layer, p, k * size, 60.0f * static_cast<float>(i));
            else
                Rock(layer, p, glm::vec3(k * size) * glm::vec3(1.0f, 0.65f + 0.25f * Hash(i, 4, 0, seed), 0.9f),
                     60.0f * static_cast<float>(i));
        }
    }

    /// A pinnacle of weathered slabs on a buried foot, narrowing upwards; each slab sits a little
    /// off the one below and has its own size, so it reads as one eroded rock, not a string of beads.
    void Spire(int layer, const glm::vec3& at, float height, float width, float lean, unsigned seed) {
        using SceneryMeshes::Hash;
        Rock(layer, {at.x, SandLevel + 0.05f * width, at.z}, {1.5f * width, 0.8f * width, 1.3f * width},
             static_cast<float>(seed) * 41.0f);
        float y = SandLevel + 0.35f * width, w = width;
        const int slabs = std::max(3, static_cast<int>(height / (0.6f * width)));
        const float step = (height - 0.35f * width) / static_cast<float>(slabs);
        for (int i = 0; i < slabs; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(slabs);
            const float jitter = 0.18f * w * (Hash(i, 1, 5, seed) - 0.5f);
            const float tall = step * (1.7f + 0.8f * Hash(i, 2, 5, seed));
            const glm::vec3 p{at.x + lean * t * height * 0.1f + jitter, y + 0.5f * step,
                              at.z + 0.15f * w * (Hash(i, 3, 5, seed) - 0.5f)};
            // The slabs are many: fewer facets each, fewest above the lowest third.
            Add(layer, 3 * i < slabs ? StoneVariant(_rocks, false) : PebbleVariant(_rocks), p,
                {0.0f, 70.0f * static_cast<float>(i) + static_cast<float>(seed), 0.0f},
                {w * (0.85f + 0.3f * Hash(i, 4, 5, seed)), tall, w * 0.8f});
            ++_rocks;
            y += step;
            w *= 0.84f - 0.08f * Hash(i, 0, 5, seed);
        }
        Pebble(layer, {at.x + 0.9f * width, 0, at.z - 0.5f * width}, 0.35f * width, 20.0f);
    }

    /// A tuft of ribbons of sea grass around a point.
    void Tuft(int layer, const glm::vec3& at, float height, int count, float width = 0.3f) {
        for (int i = 0; i < count; ++i) {
            const auto seed =
                static_cast<unsigned>(1000.0f + at.x * 13.0f + at.z * 7.0f) + static_cast<unsigned>(i) * 17u;
            const float a = 2.4f * static_cast<float>(i), r = 0.12f + 0.5f * SceneryMeshes::Hash(i, 0, 1, seed);
            const float h = height * (0.6f + 0.4f * SceneryMeshes::Hash(i, 0, 2, seed));
            const float lean = 15.0f + 40.0f * SceneryMeshes::Hash(i, 0, 3, seed);
            const float twist = 90.0f + 200.0f * SceneryMeshes::Hash(i, 0, 4, seed);
            const SceneryMeshes::Shape blade = SceneryMeshes::Ribbon(1.0f, width / h, lean, twist, seed);
            const glm::mat4 m =
                glm::translate(glm::mat4(1.0f), {at.x + r * std::cos(a), SandLevel - 0.05f, at.z + r * std::sin(a)}) *
                glm::scale(glm::mat4(1.0f), glm::vec3(h));
            _layers[static_cast<size_t>(layer)].batch.Add(blade, m, glm::vec4(1.0f),
                                                          0.7f * at.x + 0.45f * at.z + 1.3f * static_cast<float>(i));
        }
    }

    /// A branching coral standing on the sand; `forks` fewer for a far one.
    void Coral(int layer, const glm::vec4& base, const glm::vec4& tip, const glm::vec3& at, float size, unsigned seed,
               int forks = 2) {
        Add(layer, SceneryMeshes::BranchCoral(seed, base, tip, forks), {at.x, SandLevel - 0.05f, at.z},
            {0.0f, 37.0f * static_cast<float>(seed), 0.0f}, glm::vec3(size));
    }

    /// A fan coral standing on the sand, its face turned by `yaw` from the camera.
    void Fan(int layer, const glm::vec4& base, const glm::vec4& tip, const glm::vec3& at, float size, float yaw,
             unsigned seed) {
        Add(layer, SceneryMeshes::FanCoral(seed, base, tip), {at.x, SandLevel - 0.1f, at.z}, {0.0f, yaw, 0.0f},
            glm::vec3(size));
    }

    /// A brain coral dome on the sand.
    void Brain(int layer, const glm::vec4& base, const glm::vec4& tip, const glm::vec3& at, float size, unsigned seed) {
        Add(layer, SceneryMeshes::BrainCoral(seed, base, tip), {at.x, SandLevel - 0.08f * size, at.z},
            {0.0f, 53.0f * static_cast<float>(seed), 0.0f}, glm::vec3(size));
    }

    /// A plate coral of stacked tiers on the sand.
    void Plate(int layer, const glm::vec4& base, const glm::vec4& tip, const glm::vec3& at, float size, unsigned seed) {
        Add(layer, SceneryMeshes::PlateCoral(seed, base, tip), {at.x, SandLevel - 0.05f, at.z},
            {0.0f, 29.0f * static_cast<float>(seed), 0.0f}, glm::vec3(size));
    }

    /// Any shape in a layer.
    void Add(int layer, const SceneryMeshes::Shape& shape, const glm::vec3& at, const glm::vec3& euler,
             const glm::vec3& scale) {
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(engine::Mathf::Euler(euler)) *
                            glm::scale(glm::mat4(1.0f), scale);
        _layers[static_cast<size_t>(layer)].batch.Add(shape, m);
    }

    /// Makes one object per layer, with its merged mesh.
    void Finish() {
        for (SceneryLayer& layer : _layers) {
            if (layer.batch.Empty()) continue;
            std::shared_ptr<Mesh> mesh = layer.batch.Build(layer.name);
            GameObject* go = _scene.CreateGameObject(layer.name, &_root->GetTransform());
            go->AddComponent<engine::MeshRenderer>(mesh, layer.material);
            if (!layer.sways) continue;
            auto* sway = go->AddComponent<PlantSway>();
            sway->mesh = mesh;
            sway->rest = mesh->Positions();
            sway->sway = layer.batch.Sway();
        }
        _layers.clear();
    }

    /// Flakes of marine snow drifting slowly down through the whole tank.
    void Snow(const glm::vec4& color, int alive) {
        GameObject* snow = _scene.CreateGameObject("MarineSnow", &_root->GetTransform());
        snow->GetTransform().SetPosition({0.0f, 2.0f, 4.0f});
        auto* p = snow->AddComponent<engine::ParticleSystem>();
        p->Main().duration = 12.0f;
        p->Main().startLifetime = {10.0f, 14.0f};
        p->Main().startSpeed = {0.05f, 0.2f};
        p->Main().startSize = {0.05f, 0.13f};
        p->Main().startColor = color;
        p->Main().gravityModifier = 0.006f;
        p->Main().maxParticles = alive + alive / 2;
        p->Main().fadeOut = true;
        p->Emission().rateOverTime = static_cast<float>(alive) / 12.0f;
        p->Emission().bursts = {{0.0f, alive / 2}};
        p->Shape().shape = engine::ParticleShape::Sphere;
        p->Shape().radius = 16.0f;
    }

    /// The spot lights' pools wash over this background's own light.
    void PoolLight(const glm::vec3& base, float strength) {
        auto* tint = _root->AddComponent<PoolTint>();
        tint->base = base;
        tint->strength = strength;
    }

private:
    MaterialPtr Hazed(const MaterialPtr& material, float z) const {
        const float haze = Haze(z);
        if (material->Shader() != engine::ShaderKind::Lit || haze <= 0.0f) return material;
        MaterialPtr m = material->Clone();
        const glm::vec3 c = glm::mix(glm::vec3(material->Color()), glm::vec3(_water) * 1.4f, haze);
        m->SetColor({c, material->Color().a});
        m->SetEmission(material->Emission() * (1.0f - haze) + glm::vec3(_water) * (0.3f * haze));
        return m;
    }

    struct SceneryLayer {
        std::string name;
        MaterialPtr material;
        SceneryMeshes::Batch batch;
        bool sways = false;
    };
    engine::Scene& _scene;
    GameObject* _root;
    glm::vec4 _water;
    int _rocks = 0;
    std::vector<SceneryLayer> _layers;
};

GameObject* NewBackground(engine::Scene& scene, int number, const std::shared_ptr<Material>& sky,
                          const glm::vec4& zenith, const glm::vec4& horizon, const glm::vec3& ambient, float shafts) {
    // Built hidden: BackgroundChanger shows one, and only a shown background sets the water's mood.
    GameObject* root = scene.CreateGameObject("Background" + std::to_string(number));
    root->SetActive(false);
    auto* mood = root->AddComponent<BackgroundMood>();
    mood->sky = sky;
    mood->zenith = zenith;
    mood->horizon = horizon;
    mood->ambient = ambient;
    if (shafts > 0.0f) mood->panorama = WaterTextures::LightShafts(shafts, 100u + static_cast<unsigned>(number));
    return root;
}

// Places along the far left and right of the floor, for the sides of wide windows: they step
// outwards as they step back, so they stay inside the view as it widens with the distance, and
// shrink a little with it. `perSide` on each side; `near` for a window's lower corners.
struct Spot {
    glm::vec3 at;
    float size;
    float side;
};
std::vector<Spot> SideSpots(int perSide, unsigned seed, float near = 14.0f) {
    std::vector<Spot> spots;
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < perSide; ++i) {
            const int key = i + (side > 0.0f ? 100 : 0);
            const float t = (static_cast<float>(i) + 0.3f + 0.4f * SceneryMeshes::Hash(key, 1, 7, seed)) /
                            static_cast<float>(perSide);
            const float x = side * (near + 22.0f * t + 2.0f * (SceneryMeshes::Hash(key, 2, 7, seed) - 0.5f));
            const float z = 1.0f + 19.0f * t + 3.0f * (SceneryMeshes::Hash(key, 3, 7, seed) - 0.5f);
            spots.push_back(
                {{x, 0.0f, z}, (1.0f - 0.3f * t) * (0.8f + 0.4f * SceneryMeshes::Hash(key, 4, 7, seed)), side});
        }
    return spots;
}

// 1: clear blue water over pale sand, grey stones, sea grass and a few pale corals.
GameObject* BlueLagoon(engine::Scene& scene, const std::shared_ptr<Material>& sky) {
    GameObject* root =
        NewBackground(scene, 1, sky, {0.3f, 0.7f, 0.92f, 1}, {0.03f, 0.2f, 0.42f, 1}, {0.24f, 0.32f, 0.42f}, 0.8f);
    Scenery s(scene, root, root->GetComponent<BackgroundMood>()->horizon);
    s.Sand({0.86f, 0.82f, 0.68f, 1}, 1);
    s.Skyline({0.04f, 0.19f, 0.38f, 1}, 0.15f, 1);
    s.Rays({0.5f, 0.8f, 1.0f, 0.1f}, 5, 1);
    const int stone = s.Layer("Rocks", StoneMaterial({0.6f, 0.66f, 0.72f, 1}, {0.02f, 0.03f, 0.05f}, 1u));
    const int grass = s.Layer("SeaGrass", TwoSided(Lit({0.4f, 0.8f, 0.5f, 1}, {0.02f, 0.06f, 0.03f})), true);
    const int coral = s.Layer("Corals", TwoSided(Lit({1, 1, 1, 1}, {0.03f, 0.03f, 0.03f}, 0.15f)));
    const glm::vec4 sandy{0.9f, 0.75f, 0.6f, 1}, sandyTip{1.0f, 0.92f, 0.82f, 1};
    const glm::vec4 mauve{0.75f, 0.55f, 0.7f, 1}, mauveTip{0.95f, 0.85f, 0.95f, 1};
    const glm::vec4 olive{0.55f, 0.58f, 0.4f, 1}, oliveTip{0.85f, 0.88f, 0.66f, 1};
    // In front (the tall window's floor).
    s.RockCluster(stone, {-7.0f, 0, -11.5f}, 3.0f, 5, 1u);
    s.RockCluster(stone, {4.0f, 0, -12.5f}, 2.0f, 4, 2u);
    s.Rock(stone, {-1.5f, SandLevel + 0.02f, -13.5f}, {0.8f, 0.45f, 0.7f}, 10.0f);
    s.Tuft(grass, {-9.0f, 0, -9.0f}, 2.6f, 7);
    s.Tuft(grass, {1.5f, 0, -10.5f}, 2.0f, 6);
    s.Coral(coral, sandy, sandyTip, {6.5f, 0, -11.5f}, 1.6f, 5u);
    s.Brain(coral, olive, oliveTip, {-4.2f, 0, -12.0f}, 1.3f, 31u);
    // Behind the tank.
    s.RockCluster(stone, {-11.5f, 0, 8.0f}, 5.0f, 6, 3u);
    s.RockCluster(stone, {10.5f, 0, 10.0f}, 4.0f, 5, 4u);
    s.Tuft(grass, {-3.0f, 0, 7.0f}, 4.5f, 9);
    s.Tuft(grass, {5.0f, 0, 5.0f}, 3.8f, 7);
    s.Tuft(grass, {8.5f, 0, 7.0f}, 5.0f, 8);
    s.Tuft(grass, {-13.0f, 0, 3.0f}, 4.0f, 6);
    s.Fan(coral, mauve, mauveTip, {-5.5f, 0, 9.5f}, 4.0f, 15.0f, 6u);
    s.Brain(coral, olive, oliveTip, {2.0f, 0, 3.5f}, 2.2f, 32u);
    s.Plate(coral, sandy, sandyTip, {-8.0f, 0, 4.0f}, 3.0f, 33u);
    // The far sides: an outcrop on each, tall enough to stand well up the sides of a wide window,
    // and groups of stones, grass and corals stepping back from it.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 at{side * 27.0f, SandLevel + 0.3f, 15.0f};
        s.Rock(stone, at, {8.0f, 9.0f, 6.5f}, 30.0f * side);
        s.Rock(stone, at + glm::vec3(-side * 4.5f, -0.1f, -1.5f), {4.0f, 4.5f, 3.5f}, 80.0f * side);
        s.Pebble(stone, at + glm::vec3(-side * 6.5f, 0, -3.0f), 1.4f, 15.0f);
    }
    int k = 0;
    for (const Spot& p : SideSpots(3, 1u)) {
        const unsigned seed = 40u + static_cast<unsigned>(k);
        s.RockCluster(stone, p.at, 4.5f * p.size, 3, seed);
        s.Tuft(grass, p.at + glm::vec3(-p.side * 2.5f, 0, -2.0f), 4.0f * p.size, 6);
        if (k % 2 == 0)
            s.Brain(coral, olive, oliveTip, p.at + glm::vec3(-p.side * 4.0f, 0, 1.5f), 2.4f * p.size, seed);
        else
            s.Fan(coral, mauve, mauveTip, p.at + glm::vec3(-p.side * 3.5f, 0, 1.0f), 4.0f * p.size, 20.0f * p.side,
                  seed);
        ++k;
    }
    s.Finish();
    s.Snow({0.85f, 0.93f, 1.0f, 0.55f}, 160);
    s.PoolLight({0.72f, 0.86f, 1.0f}, 0.28f);
    return root;
}

// 2: dusky violet water among tall dark spires, with faint pink anemones.
GameObject* TwilightDepths(engine::Scene& scene, const std::shared_ptr<Material>& sky) {
    GameObject* root =
        NewBackground(scene, 2, sky, {0.34f, 0.24f, 0.6f, 1}, {0.06f, 0.03f, 0.16f, 1}, {0.17f, 0.13f, 0.28f}, 0.3f);
    Scenery s(scene, root, root->GetComponent<BackgroundMood>()->horizon);
    s.Sand({0.45f, 0.4f, 0.56f, 1}, 2);
    s.Skyline({0.07f, 0.035f, 0.16f, 1}, 1.0f, 2);
    s.Rays({0.7f, 0.5f, 1.0f, 0.05f}, 3, 2);
    const int rock = s.Layer("Rocks", StoneMaterial({0.4f, 0.33f, 0.5f, 1}, {0.02f, 0.01f, 0.04f}, 2u));
    // Anemones: short glowing ribbons in tufts, swaying like the grass.
    const int anemone = s.Layer("Anemones", TwoSided(Lit({1.0f, 0.55f, 0.85f, 1}, {0.3f, 0.08f, 0.22f})), true);
    const int coral = s.Layer("Corals", TwoSided(Lit({1, 1, 1, 1}, {0.12f, 0.04f, 0.12f}, 0.15f)));
    const glm::vec4 plum{0.45f, 0.25f, 0.6f, 1}, rose{1.0f, 0.55f, 0.85f, 1};
    const glm::vec4 dusk{0.3f, 0.22f, 0.45f, 1}, duskTip{0.7f, 0.55f, 0.85f, 1};
    s.Spire(rock, {-11.0f, 0, 6.0f}, 18.0f, 4.5f, 3.0f, 1u);
    s.Spire(rock, {-7.5f, 0, 14.0f}, 12.0f, 3.5f, -2.0f, 2u);
    s.Spire(rock, {10.0f, 0, 9.0f}, 15.0f, 4.8f, -3.0f, 3u);
    s.Spire(rock, {4.0f, 0, 18.0f}, 10.0f, 3.4f, 1.0f, 4u);
    s.Spire(rock, {-7.0f, 0, -12.0f}, 3.0f, 2.0f, -1.0f, 5u);
    s.RockCluster(rock, {3.0f, 0, -12.5f}, 2.4f, 4, 6u);
    s.RockCluster(rock, {-12.0f, 0, -3.0f}, 3.0f, 4, 7u);
    s.RockCluster(rock, {1.5f, 0, 4.0f}, 2.6f, 4, 8u);
    const glm::vec3 spots[] = {{-5.5f, 0, -9.5f}, {-4.3f, 0, -10.5f}, {2.2f, 0, -10.0f},
                               {-2.0f, 0, 6.0f},  {6.0f, 0, 4.0f},    {0.5f, 0, 9.0f}};
    for (const glm::vec3& p : spots) s.Tuft(anemone, p, 1.5f, 8, 0.2f);
    s.Coral(coral, plum, rose, {-2.5f, 0, -12.0f}, 1.8f, 7u);
    s.Brain(coral, dusk, duskTip, {7.0f, 0, 2.5f}, 2.0f, 8u);
    // The far sides: lower spires and boulders, anemones at their feet.
    int k = 0;
    for (const Spot& p : SideSpots(3, 2u)) {
        const auto seed = 20u + static_cast<unsigned>(k);
        if (k % 3 == 1)
            s.RockCluster(rock, p.at, 5.0f * p.size, 5, seed);
        else
            s.Spire(rock, p.at, 9.0f * p.size, 3.6f * p.size, 2.0f * p.side, seed);
        s.Tuft(anemone, p.at + glm::vec3(-p.side * 3.0f, 0, -2.5f), 1.8f * p.size, 8, 0.25f);
        ++k;
    }
    s.Finish();
    s.Snow({0.8f, 0.7f, 1.0f, 0.45f}, 140);
    s.PoolLight({0.74f, 0.7f, 0.88f}, 0.25f);
    return root;
}

// 3: bright shallows over golden sand under the sun's shafts, crowded with corals: branching,
// fan, brain and plate. The water deepens to a blue-green below, so pale jellyfish stand out.
GameObject* SunlitShallows(engine::Scene& scene, const std::shared_ptr<Material>& sky) {
    GameObject* root =
        NewBackground(scene, 3, sky, {0.84f, 0.98f, 0.82f, 1}, {0.03f, 0.27f, 0.38f, 1}, {0.34f, 0.4f, 0.36f}, 1.0f);
    Scenery s(scene, root, root->GetComponent<BackgroundMood>()->horizon);
    s.Sand({1.0f, 0.88f, 0.6f, 1}, 3);
    s.Skyline({0.05f, 0.3f, 0.36f, 1}, 0.0f, 3);
    s.Rays({1.0f, 1.0f, 0.8f, 0.16f}, 7, 3);
    const int stone = s.Layer("Rocks", StoneMaterial({0.88f, 0.82f, 0.68f, 1}, {0.03f, 0.03f, 0.02f}, 3u));
    const int coral = s.Layer("Corals", TwoSided(Lit({1, 1, 1, 1}, {0.07f, 0.03f, 0.02f}, 0.2f)));
    const int grass = s.Layer("SeaGrass", TwoSided(Lit({0.55f, 0.85f, 0.45f, 1}, {0.03f, 0.06f, 0.02f})), true);
    const glm::vec4 orange{1.0f, 0.5f, 0.22f, 1}, orangeTip{1.0f, 0.82f, 0.55f, 1};
    const glm::vec4 pink{1.0f, 0.42f, 0.62f, 1}, pinkTip{1.0f, 0.8f, 0.88f, 1};
    const glm::vec4 violet{0.65f, 0.45f, 0.95f, 1}, violetTip{0.95f, 0.85f, 1.0f, 1};
    const glm::vec4 ochre{0.7f, 0.55f, 0.25f, 1}, ochreTip{1.0f, 0.9f, 0.6f, 1};
    const glm::vec4 jade{0.3f, 0.62f, 0.5f, 1}, jadeTip{0.75f, 0.95f, 0.8f, 1};
    s.RockCluster(stone, {-10.5f, 0, 7.5f}, 3.6f, 5, 8u);
    s.RockCluster(stone, {5.0f, 0, -13.0f}, 1.6f, 3, 9u);
    s.RockCluster(stone, {9.0f, 0, 10.0f}, 3.0f, 4, 10u);
    s.Coral(coral, orange, orangeTip, {3.0f, 0, -11.0f}, 1.7f, 21u);
    s.Coral(coral, pink, pinkTip, {-4.5f, 0, -10.0f}, 1.5f, 22u);
    s.Brain(coral, ochre, ochreTip, {-2.0f, 0, -11.5f}, 1.2f, 26u);
    s.Plate(coral, jade, jadeTip, {1.0f, 0, -12.8f}, 1.4f, 27u);
    s.Coral(coral, orange, orangeTip, {2.0f, 0, 9.0f}, 2.8f, 24u, 1);
    s.Coral(coral, pink, pinkTip, {-9.0f, 0, 10.5f}, 3.0f, 9u, 1);
    s.Fan(coral, violet, violetTip, {-6.5f, 0, 6.0f}, 4.5f, 20.0f, 23u);
    s.Fan(coral, orange, orangeTip, {10.5f, 0, 4.0f}, 5.0f, -25.0f, 25u);
    s.Fan(coral, pink, pinkTip, {-1.0f, 0, -12.5f}, 2.0f, 5.0f, 3u);
    s.Fan(coral, violet, violetTip, {7.0f, 0, 12.5f}, 4.5f, -10.0f, 13u);
    s.Brain(coral, ochre, ochreTip, {-3.5f, 0, 3.0f}, 2.4f, 28u);
    s.Plate(coral, jade, jadeTip, {5.5f, 0, 2.0f}, 3.2f, 29u);
    s.Tuft(grass, {-7.5f, 0, -11.0f}, 2.2f, 6);
    s.Tuft(grass, {4.5f, 0, 6.5f}, 3.5f, 7);
    // The far sides: a coral head on each, a low mound of rock crowned with plates, and a reef
    // of plates and brains with branching corals and fans stepping back from it.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 head{side * 26.0f, 0, 14.0f};
        s.RockCluster(stone, head, 7.0f, 3, side > 0 ? 11u : 12u);
        s.Add(coral, SceneryMeshes::PlateCoral(side > 0 ? 71u : 72u, jade, jadeTip),
              head + glm::vec3(0, SandLevel + 1.6f, 0), {0, 40.0f * side, 0}, glm::vec3(5.0f));
    }
    int k = 0;
    for (const Spot& p : SideSpots(3, 3u)) {
        const auto seed = 60u + static_cast<unsigned>(k);
        const glm::vec3 in{-p.side, 0.0f, 0.0f};
        s.Plate(coral, k % 2 ? jade : ochre, k % 2 ? jadeTip : ochreTip, p.at, 4.5f * p.size, seed);
        s.Brain(coral, ochre, ochreTip, p.at + in * 3.5f + glm::vec3(0, 0, -2.0f), 2.8f * p.size, seed + 7u);
        s.Coral(coral, k % 2 ? pink : orange, k % 2 ? pinkTip : orangeTip, p.at + in * 1.5f + glm::vec3(0, 0, 2.5f),
                3.4f * p.size, seed + 3u, 1);
        if (k == 4)
            s.Fan(coral, violet, violetTip, p.at + in * 5.0f + glm::vec3(0, 0, 1.5f), 4.5f * p.size, 15.0f * p.side,
                  seed);
        ++k;
    }
    s.Finish();
    s.Snow({1.0f, 1.0f, 0.92f, 0.5f}, 120);
    s.PoolLight({0.95f, 0.95f, 0.82f}, 0.25f);
    return root;
}

// 4: the deep sea at night: dark blue water, drifting specks of living light and glowing crystals
// on dark ground.
GameObject* StarryAbyss(engine::Scene& scene, const std::shared_ptr<Material>& sky) {
    GameObject* root =
        NewBackground(scene, 4, sky, {0.08f, 0.17f, 0.33f, 1}, {0.035f, 0.08f, 0.16f, 1}, {0.1f, 0.12f, 0.2f}, 0.12f);
    Scenery s(scene, root, root->GetComponent<BackgroundMood>()->horizon);
    s.Sand({0.3f, 0.34f, 0.48f, 1}, 4);
    s.Skyline({0.035f, 0.075f, 0.15f, 1}, 0.5f, 4);
    const int rock = s.Layer("Rocks", StoneMaterial({0.32f, 0.35f, 0.46f, 1}, {0.015f, 0.025f, 0.045f}, 4u));
    const int glow = s.Layer("Crystals", Lit({0.5f, 0.9f, 1.0f, 1}, {0.25f, 0.6f, 0.8f}, 0.8f));
    s.RockCluster(rock, {-8.0f, 0, -11.5f}, 2.4f, 5, 11u);
    s.RockCluster(rock, {-10.5f, 0, 8.0f}, 4.0f, 5, 12u);
    s.RockCluster(rock, {9.5f, 0, 9.0f}, 3.5f, 4, 13u);
    s.RockCluster(rock, {2.5f, 0, 4.0f}, 2.2f, 4, 14u);
    // A six-sided prism with a pointed tip, in clusters growing out of the rocks.
    const SceneryMeshes::Shape shard =
        SceneryMeshes::FromMesh(*engine::MeshFactory::Revolve({{0.0f, 1.6f}, {0.22f, 1.2f}, {0.22f, 0.0f}}, 6));
    struct Shard {
        glm::vec3 at;
        float tilt, yaw, size;
    };
    const Shard shards[] = {{{-7.0f, 0, -11.0f}, 18, 10, 1.0f},  {{-6.3f, 0, -11.3f}, -12, 40, 0.7f},
                            {{-7.4f, 0, -10.6f}, 30, 80, 0.55f}, {{3.0f, 0, -12.0f}, -20, 0, 0.9f},
                            {{3.4f, 0, -12.2f}, 14, 50, 0.6f},   {{-9.5f, 0, 7.0f}, 10, 20, 2.0f},
                            {{-8.6f, 0, 7.4f}, -25, 70, 1.3f},   {{8.5f, 0, 8.0f}, -15, 60, 1.8f},
                            {{9.2f, 0, 7.6f}, 20, 10, 1.1f},     {{1.0f, 0, 12.0f}, 5, 30, 1.4f}};
    for (const Shard& p : shards)
        s.Add(glow, shard, {p.at.x, SandLevel - 0.2f, p.at.z}, {0, p.yaw, p.tilt}, glm::vec3(p.size));
    // The far sides: a ridge of rock on each, crystals growing from its foot, and boulders with
    // crystals stepping back from it.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 ridge{side * 27.0f, 0, 15.0f};
        s.Spire(rock, ridge, 8.0f, 5.0f, -side, side > 0 ? 15u : 16u);
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 at =
                ridge + glm::vec3(-side * (3.0f + 0.8f * static_cast<float>(i)), 0, -2.0f + static_cast<float>(i));
            s.Add(glow, shard, {at.x, SandLevel - 0.2f, at.z},
                  {0, 40.0f * static_cast<float>(i), -side * (12.0f + 10.0f * static_cast<float>(i))},
                  glm::vec3(2.2f - 0.5f * static_cast<float>(i)));
        }
    }
    int k = 0;
    for (const Spot& p : SideSpots(3, 4u)) {
        const auto seed = 80u + static_cast<unsigned>(k);
        s.RockCluster(rock, p.at, 4.5f * p.size, 5, seed);
        for (int i = 0; i < 3; ++i) {
            const float h = SceneryMeshes::Hash(k, i, 9, seed);
            const glm::vec3 at = p.at + glm::vec3(-p.side * (2.0f + 1.2f * static_cast<float>(i)), 0, -1.5f + h);
            s.Add(glow, shard, {at.x, SandLevel - 0.2f, at.z}, {0, 70.0f * h, -p.side * (10.0f + 25.0f * h)},
                  glm::vec3(p.size * (1.6f - 0.4f * static_cast<float>(i))));
        }
        ++k;
    }
    s.Finish();

    // Specks of living light: small, blue-green and dim, drifting in the water (not a sky of stars).
    GameObject* stars = scene.CreateGameObject("Stars", &root->GetTransform());
    stars->GetTransform().SetPosition({-2.0f, 4.0f, 8.0f});
    auto* particles = stars->AddComponent<engine::ParticleSystem>();
    particles->Main().duration = 10.0f;
    particles->Main().startLifetime = {7.0f, 11.0f};
    particles->Main().startSpeed = {0.05f, 0.25f};
    particles->Main().startSize = {0.1f, 0.24f};
    particles->Main().startColor = {0.45f, 0.9f, 0.95f, 0.7f};
    particles->Main().maxParticles = 200;
    // A water full at once, then a steady trickle: each cycle's burst and the rate keep about 130 alive.
    particles->Emission().rateOverTime = 8.0f;
    particles->Emission().bursts = {{0.0f, 60}};
    particles->Shape().shape = engine::ParticleShape::Sphere;
    particles->Shape().radius = 20.0f;
    s.Snow({0.6f, 0.75f, 1.0f, 0.4f}, 100);
    s.PoolLight({0.62f, 0.68f, 0.88f}, 0.26f);
    return root;
}

}  // namespace

std::vector<GameObject*> BuildBackgrounds(engine::Scene& scene, const std::shared_ptr<Material>& sky) {
    using Builder = GameObject* (*)(engine::Scene&, const std::shared_ptr<Material>&);
    // In background-number order.
    constexpr Builder builders[] = {BlueLagoon, TwilightDepths, SunlitShallows, StarryAbyss};
    static_assert(std::size(builders) == GameSceneBackgroundCount, "the catalogue is checked against this count");
    std::vector<GameObject*> backgrounds;
    for (Builder build : builders) backgrounds.push_back(build(scene, sky));
    return backgrounds;
}

}  // namespace Aquarium::Content
