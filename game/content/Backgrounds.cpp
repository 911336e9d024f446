#include "game/content/Backgrounds.h"

#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "game/content/BackgroundMood.h"
#include "game/content/JellyfishMeshBuilder.h"
#include "game/content/SceneContent.h"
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
constexpr float Pi = 3.14159265358979f;
// The fog (BackgroundMood) fades the distance into the water; a light tint of distant sand and
// scenery towards the water's colour adds to it, so depth reads even in the fog's clear range.
constexpr float HazeStartZ = -4.0f, HazeEndZ = SkylineZ;
constexpr float MaxHaze = 0.35f;

float Haze(float z) { return MaxHaze * engine::Mathf::InverseLerp(HazeStartZ, HazeEndZ, z); }

float Hash(int x, int y, int z, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                 static_cast<unsigned>(z) * 83492791u ^ seed * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Smooth value noise in 0..1.
float Noise(const glm::vec3& p, unsigned seed) {
    const glm::vec3 f = glm::floor(p);
    const glm::vec3 t = p - f;
    const glm::vec3 w = t * t * (3.0f - 2.0f * t);
    const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
    float c[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) c[i][j][k] = Hash(x + i, y + j, z + k, seed);
    auto lerp = [](float a, float b, float u) { return a + (b - a) * u; };
    const float x00 = lerp(c[0][0][0], c[1][0][0], w.x), x10 = lerp(c[0][1][0], c[1][1][0], w.x);
    const float x01 = lerp(c[0][0][1], c[1][0][1], w.x), x11 = lerp(c[0][1][1], c[1][1][1], w.x);
    return lerp(lerp(x00, x10, w.y), lerp(x01, x11, w.y), w.z);
}

// A stone: a sphere pushed in and out by three octaves of noise, flattened underneath, its colour
// darkened in the hollows so that the shape reads even under a soft light.
std::shared_ptr<Mesh> StoneMesh(unsigned seed) {
    std::shared_ptr<Mesh> mesh = engine::MeshFactory::Sphere(0.5f, 40, 28);
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colors;
    for (const glm::vec3& p : mesh->Positions()) {
        const glm::vec3 n = glm::normalize(p);
        const float d =
            0.55f * Noise(n * 1.6f, seed) + 0.3f * Noise(n * 3.7f, seed + 1u) + 0.15f * Noise(n * 8.0f, seed + 2u);
        glm::vec3 q = n * (0.5f * (0.72f + 0.5f * d));
        if (q.y < -0.1f) q.y = -0.1f + (q.y + 0.1f) * 0.3f;  // a flat seat in the sand
        positions.push_back(q);
        const float shade = 0.68f + 0.42f * d;
        colors.emplace_back(shade, shade, shade, 1.0f);
    }
    mesh->SetPositions(std::move(positions));
    mesh->SetColors(std::move(colors));
    mesh->RecalculateNormals();
    return mesh;
}

// A branching coral: each branch forks into two or three thinner ones that bend upwards.
void Branch(JellyfishMeshBuilder& b, glm::vec3 start, glm::vec3 dir, float length, float radius, int depth,
            unsigned& seed, const glm::vec4& base, const glm::vec4& tip) {
    std::vector<glm::vec3> path;
    glm::vec3 p = start, d = glm::normalize(dir);
    const int steps = 6;
    for (int i = 0; i <= steps; ++i) {
        path.push_back(p);
        d = glm::normalize(d + glm::vec3(0.0f, 0.12f, 0.0f));
        p += d * (length / static_cast<float>(steps));
    }
    const float end = radius * 0.62f;
    b.AddTube(path, radius, depth == 0 ? end * 0.6f : end, 8, base, depth == 0 ? tip : glm::mix(base, tip, 0.5f));
    if (depth == 0) return;
    const int forks = 2 + static_cast<int>(Hash(depth, static_cast<int>(seed), 3, seed) * 1.99f);
    for (int k = 0; k < forks; ++k) {
        ++seed;
        const float yaw = 2.0f * Pi * (static_cast<float>(k) + Hash(k, depth, 1, seed)) / static_cast<float>(forks);
        const float spread = 0.55f + 0.35f * Hash(k, depth, 2, seed);
        const glm::vec3 side{std::cos(yaw), 0.0f, std::sin(yaw)};
        Branch(b, p, glm::normalize(d + side * spread), length * (0.62f + 0.2f * Hash(k, depth, 4, seed)), end,
               depth - 1, seed, base, tip);
    }
}

std::shared_ptr<Mesh> CoralMesh(unsigned seed, const glm::vec4& base, const glm::vec4& tip) {
    JellyfishMeshBuilder b;
    for (int trunk = 0; trunk < 3; ++trunk) {
        const float yaw = 2.1f * static_cast<float>(trunk) + Hash(trunk, 0, 0, seed);
        const glm::vec3 lean{0.35f * std::cos(yaw), 1.0f, 0.35f * std::sin(yaw)};
        Branch(b, glm::vec3(0.12f * std::cos(yaw), 0.0f, 0.12f * std::sin(yaw)), lean, 0.5f, 0.11f, 3, seed, base, tip);
    }
    return b.Build("Coral");
}

// A revolved shape made craggy: every vertex pushed out from the axis by noise, so a spire reads
// as weathered rock rather than a cone.
std::shared_ptr<Mesh> Roughened(const std::shared_ptr<Mesh>& mesh, float amount, unsigned seed) {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colors;
    for (const glm::vec3& p : mesh->Positions()) {
        const float n = 0.6f * Noise(p * glm::vec3(5.0f, 9.0f, 5.0f), seed) + 0.4f * Noise(p * 17.0f, seed + 5u);
        const float k = 1.0f + amount * (n - 0.5f) * 2.0f;
        positions.emplace_back(p.x * k, p.y, p.z * k);
        const float shade = 0.7f + 0.45f * n;
        colors.emplace_back(shade, shade, shade, 1.0f);
    }
    mesh->SetPositions(std::move(positions));
    mesh->SetColors(std::move(colors));
    mesh->RecalculateNormals();
    return mesh;
}

// Rocks with their hollows: vertex colours multiply the material's colour.
const std::shared_ptr<Mesh>& StoneVariant(int i) {
    static const std::shared_ptr<Mesh> meshes[] = {StoneMesh(11u), StoneMesh(23u), StoneMesh(37u)};
    return meshes[i % 3];
}

// A ray of light through the water that sways slowly about its top and breathes in brightness.
class RaySway : public engine::Component {
public:
    glm::vec3 euler{0.0f};
    float phase = 0.0f;
    float alpha = 0.1f;
    std::shared_ptr<Material> material;  // this ray's own

    void Update() override {
        const float t = static_cast<float>(engine::Time::GameTime());
        const float swing = 4.0f * std::sin(0.21f * t + phase) + 1.5f * std::sin(0.53f * t + 2.0f * phase);
        GetTransform().SetLocalRotation(engine::Mathf::Euler(euler + glm::vec3(0.0f, 0.0f, swing)));
        if (material) {
            glm::vec4 c = material->Color();
            c.a = alpha * (0.65f + 0.35f * std::sin(0.37f * t + 1.7f * phase));
            material->SetColor(c);
        }
    }
};

// A plant that sways in the current: every vertex is bent sideways by an amount that grows with
// its height, in a slow wave that travels up the blade.
class PlantSway : public engine::Component {
public:
    std::shared_ptr<Mesh> mesh;  // this plant's own copy
    std::vector<glm::vec3> rest;
    float height = 1.0f;
    float phase = 0.0f;
    float amount = 0.12f;

    void Update() override {
        if (!mesh) return;
        const float t = static_cast<float>(engine::Time::GameTime());
        std::vector<glm::vec3> moved = rest;
        for (glm::vec3& p : moved) {
            const float h = std::abs(p.y) / height;
            const float bend = amount * height * h * h;
            p.x += bend * std::sin(0.9f * t + phase - 1.6f * h);
            p.z += 0.4f * bend * std::sin(0.6f * t + 1.3f * phase - 1.2f * h);
        }
        mesh->SetPositions(std::move(moved));
    }
};

// The background's own light is the base the spot lights' cycle washes over.
class PoolTint : public engine::Component {
public:
    glm::vec3 base{1.0f};
    float strength = 0.3f;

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
        std::shared_ptr<Mesh> mesh = engine::MeshFactory::Quad(SandWidth, SandDepth, 110, 62);
        // The lit sand is about this bright; the haze aims at the water's colour on screen.
        constexpr float TypicalLight = 0.9f;
        const glm::vec3 target = glm::clamp(glm::vec3(_water) / (glm::vec3(color) * TypicalLight), 0.0f, 1.0f);
        // Low dunes and wind ripples raised out of the plane (its front faces -Z, up in the world).
        auto height = [seed](float x, float y) {
            const float ripple = 0.07f * std::sin(1.1f * x + 0.6f * std::sin(0.23f * y) + 0.2f * y);
            const float dune = 0.5f * (Noise({0.08f * x, 0.08f * y, 0.5f}, seed) - 0.5f);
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
        GameObject* go = _scene.CreateGameObject("Sand", &_root->GetTransform());
        go->GetTransform().SetPosition({0.0f, SandLevel, SandCentreZ});
        go->GetTransform().SetRotation(engine::Mathf::Euler({90.0f, 0.0f, 0.0f}));  // facing up
        go->AddComponent<engine::MeshRenderer>(mesh, m);
    }

    /// The far ridge against the water, unlit so that it reads as seen through the haze.
    void Skyline(const glm::vec4& color, float jaggedness, unsigned seed) {
        auto m = std::make_shared<Material>(engine::ShaderKind::Unlit);
        auto texture = WaterTextures::Skyline(jaggedness, seed);
        texture->SetWrap(engine::WrapMode::Clamp);  // the transparent top must not wrap onto the opaque bottom
        m->SetMainTexture(texture);
        m->SetColor(color);
        m->SetBlend(engine::BlendMode::Alpha);
        Piece("Skyline", engine::MeshFactory::Quad(SkylineWidth, SkylineHeight), m,
              {0.0f, SandLevel - 1.0f + SkylineHeight * 0.5f, SkylineZ});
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

    /// A rounded stone, partly sunk in the sand.
    void Rock(const MaterialPtr& m, const glm::vec3& at, const glm::vec3& size, float yaw = 0.0f) {
        Piece("Rock", StoneVariant(_rocks++), m, at, {0.0f, yaw, 0.0f}, size);
    }

    /// A blade standing up from the sand (a tentacle strip turned upside down).
    void Blade(const MaterialPtr& m, const glm::vec3& at, float height, float width, float lean) {
        std::shared_ptr<Mesh> mesh = engine::MeshFactory::Tentacle(height, width, 14);
        GameObject* blade = Piece("Blade", mesh, m, at, {0.0f, 0.0f, 180.0f + lean});
        auto* sway = blade->AddComponent<PlantSway>();
        sway->mesh = mesh;
        sway->rest = mesh->Positions();
        sway->height = height;
        sway->phase = 0.7f * at.x + 0.45f * at.z + lean * 0.05f;
    }

    /// A branching coral standing on the sand.
    void Coral(const glm::vec4& base, const glm::vec4& tip, const glm::vec3& emission, const glm::vec3& at, float size,
               unsigned seed) {
        auto m = Lit({1, 1, 1, 1}, emission, 0.15f);
        Piece("Coral", CoralMesh(seed, base, tip), m, {at.x, SandLevel - 0.05f, at.z},
              {0.0f, 37.0f * static_cast<float>(seed), 0.0f}, glm::vec3(size));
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

    /// A tuft of blades around a point.
    void Tuft(const MaterialPtr& m, const glm::vec3& at, float height, int count, float width = 0.22f) {
        for (int i = 0; i < count; ++i) {
            const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f;
            const float lean = -18.0f + 36.0f * t;
            const glm::vec3 offset{(t - 0.5f) * 0.9f, 0.0f, 0.15f * static_cast<float>(i % 2)};
            Blade(m, at + offset, height * (0.75f + 0.25f * static_cast<float>((i * 7) % 3) / 2.0f), width, lean);
        }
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

    engine::Scene& _scene;
    GameObject* _root;
    glm::vec4 _water;
    int _rocks = 0;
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

// 1: clear blue water over pale sand, grey stones and sea grass.
GameObject* BlueLagoon(engine::Scene& scene, const std::shared_ptr<Material>& sky) {
    GameObject* root =
        NewBackground(scene, 1, sky, {0.3f, 0.7f, 0.92f, 1}, {0.03f, 0.2f, 0.42f, 1}, {0.24f, 0.32f, 0.42f}, 0.8f);
    Scenery s(scene, root, root->GetComponent<BackgroundMood>()->horizon);
    s.Sand({0.86f, 0.82f, 0.68f, 1}, 1);
    s.Skyline({0.04f, 0.19f, 0.38f, 1}, 0.15f, 1);
    s.Rays({0.5f, 0.8f, 1.0f, 0.1f}, 5, 1);
    auto stone = Lit({0.55f, 0.62f, 0.7f, 1}, {0.02f, 0.03f, 0.05f});
    s.Rock(stone, {-7.5f, SandLevel + 0.3f, -12.0f}, {3.2f, 1.6f, 2.4f}, 20.0f);
    s.Rock(stone, {-5.6f, SandLevel + 0.1f, -13.5f}, {1.4f, 0.8f, 1.2f});
    s.Rock(stone, {3.5f, SandLevel + 0.2f, -13.0f}, {2.2f, 1.2f, 1.8f}, -30.0f);
    s.Rock(stone, {-11.0f, SandLevel + 1.0f, 8.0f}, {5.0f, 4.0f, 4.0f});
    s.Rock(stone, {10.0f, SandLevel + 0.8f, 10.0f}, {4.0f, 3.0f, 3.5f}, 40.0f);
    auto grass = Lit({0.35f, 0.75f, 0.45f, 1}, {0.02f, 0.06f, 0.03f});
    grass->SetDoubleSided(true);
    s.Tuft(grass, {-8.5f, SandLevel, -9.5f}, 2.6f, 5);
    s.Tuft(grass, {2.0f, SandLevel, -10.5f}, 2.0f, 4);
    s.Tuft(grass, {-3.0f, SandLevel, 7.0f}, 4.0f, 6);
    s.Tuft(grass, {5.0f, SandLevel, 5.0f}, 3.5f, 5);
    s.Tuft(grass, {9.0f, SandLevel, 6.5f}, 4.5f, 5);
    s.Coral({0.9f, 0.75f, 0.6f, 1}, {1.0f, 0.9f, 0.8f, 1}, {0.03f, 0.03f, 0.03f}, {6.5f, 0, -11.5f}, 1.6f, 5u);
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
    auto rock = Lit({0.32f, 0.26f, 0.42f, 1}, {0.02f, 0.01f, 0.04f});
    const std::shared_ptr<Mesh> spire = Roughened(engine::MeshFactory::Revolve({{0.0f, 1.0f},
                                                                                {0.06f, 0.95f},
                                                                                {0.12f, 0.87f},
                                                                                {0.18f, 0.8f},
                                                                                {0.26f, 0.68f},
                                                                                {0.35f, 0.55f},
                                                                                {0.4f, 0.4f},
                                                                                {0.45f, 0.25f},
                                                                                {0.5f, 0.12f},
                                                                                {0.55f, 0.0f}},
                                                                               40),
                                                  0.35f, 2u);
    s.Piece("Spire", spire, rock, {-11.0f, SandLevel, 6.0f}, {0, 0, 4}, {5.0f, 20.0f, 5.0f});
    s.Piece("Spire", spire, rock, {-8.0f, SandLevel, 14.0f}, {0, 30, -3}, {4.0f, 14.0f, 4.0f});
    s.Piece("Spire", spire, rock, {10.0f, SandLevel, 9.0f}, {0, 10, -5}, {5.5f, 17.0f, 5.5f});
    s.Piece("Spire", spire, rock, {4.0f, SandLevel, 18.0f}, {0, 50, 2}, {4.0f, 11.0f, 4.0f});
    s.Piece("Spire", spire, rock, {-7.0f, SandLevel, -12.0f}, {0, 0, -6}, {2.2f, 3.5f, 2.2f});
    s.Rock(rock, {3.0f, SandLevel + 0.2f, -12.5f}, {2.6f, 1.2f, 2.0f});
    auto anemone = Lit({1.0f, 0.5f, 0.8f, 1}, {0.35f, 0.1f, 0.25f});
    const glm::vec3 spots[] = {{-6.0f, 0, -9.5f}, {-4.8f, 0, -10.5f}, {2.2f, 0, -10.0f},
                               {-2.0f, 0, 6.0f},  {6.0f, 0, 4.0f},    {0.5f, 0, 9.0f}};
    for (const glm::vec3& p : spots) s.Rock(anemone, {p.x, SandLevel + 0.15f, p.z}, {0.6f, 0.45f, 0.6f});
    s.Coral({0.45f, 0.25f, 0.6f, 1}, {1.0f, 0.55f, 0.85f, 1}, {0.12f, 0.04f, 0.12f}, {-2.5f, 0, -12.0f}, 1.8f, 7u);
    s.Snow({0.8f, 0.7f, 1.0f, 0.45f}, 140);
    s.PoolLight({0.74f, 0.7f, 0.88f}, 0.25f);
    return root;
}

// 3: bright green-turquoise shallows over golden sand, with corals.
GameObject* SunlitShallows(engine::Scene& scene, const std::shared_ptr<Material>& sky) {
    GameObject* root =
        NewBackground(scene, 3, sky, {0.6f, 0.96f, 0.88f, 1}, {0.1f, 0.44f, 0.42f, 1}, {0.34f, 0.4f, 0.33f}, 1.0f);
    Scenery s(scene, root, root->GetComponent<BackgroundMood>()->horizon);
    s.Sand({1.0f, 0.88f, 0.6f, 1}, 3);
    s.Skyline({0.1f, 0.4f, 0.38f, 1}, 0.0f, 3);
    s.Rays({1.0f, 1.0f, 0.8f, 0.14f}, 7, 3);
    auto brain = Lit({0.95f, 0.6f, 0.45f, 1}, {0.06f, 0.03f, 0.02f}, 0.2f);
    s.Rock(brain, {-7.0f, SandLevel + 0.2f, -12.0f}, {2.4f, 1.4f, 2.2f});
    s.Rock(brain, {-10.0f, SandLevel + 0.4f, 7.0f}, {3.5f, 2.6f, 3.0f});
    s.Rock(brain, {8.5f, SandLevel + 0.3f, 9.0f}, {3.0f, 2.2f, 2.6f});
    const glm::vec4 orange{1.0f, 0.5f, 0.22f, 1}, orangeTip{1.0f, 0.82f, 0.55f, 1};
    const glm::vec4 pink{1.0f, 0.42f, 0.62f, 1}, pinkTip{1.0f, 0.8f, 0.88f, 1};
    s.Coral(orange, orangeTip, {0.08f, 0.03f, 0.01f}, {3.0f, 0, -11.0f}, 1.7f, 21u);
    s.Coral(pink, pinkTip, {0.08f, 0.02f, 0.04f}, {-4.5f, 0, -10.0f}, 1.5f, 22u);
    s.Coral(pink, pinkTip, {0.08f, 0.02f, 0.04f}, {-6.0f, 0, 6.0f}, 3.0f, 23u);
    s.Coral(orange, orangeTip, {0.08f, 0.03f, 0.01f}, {2.0f, 0, 9.0f}, 2.8f, 24u);
    s.Coral(orange, orangeTip, {0.08f, 0.03f, 0.01f}, {10.5f, 0, 4.0f}, 3.4f, 25u);
    auto stone = Lit({0.85f, 0.8f, 0.65f, 1});
    s.Rock(stone, {5.0f, SandLevel + 0.1f, -13.5f}, {1.6f, 0.7f, 1.3f});
    s.Coral({1.0f, 0.5f, 0.3f, 1}, {1.0f, 0.85f, 0.6f, 1}, {0.08f, 0.03f, 0.01f}, {-1.0f, 0, -12.5f}, 2.0f, 3u);
    s.Coral({0.95f, 0.4f, 0.6f, 1}, {1.0f, 0.8f, 0.9f, 1}, {0.08f, 0.02f, 0.04f}, {-9.0f, 0, 10.0f}, 3.0f, 9u);
    s.Coral({0.7f, 0.5f, 0.95f, 1}, {0.95f, 0.85f, 1.0f, 1}, {0.05f, 0.03f, 0.08f}, {7.0f, 0, 12.0f}, 3.2f, 13u);
    s.Snow({1.0f, 1.0f, 0.92f, 0.5f}, 120);
    s.PoolLight({0.95f, 0.95f, 0.82f}, 0.25f);
    return root;
}

// 4: the black deep, with drifting points of light and glowing crystals on dark ground.
GameObject* StarryAbyss(engine::Scene& scene, const std::shared_ptr<Material>& sky) {
    GameObject* root =
        NewBackground(scene, 4, sky, {0.05f, 0.08f, 0.22f, 1}, {0.0f, 0.01f, 0.05f, 1}, {0.07f, 0.08f, 0.15f}, 0.0f);
    Scenery s(scene, root, root->GetComponent<BackgroundMood>()->horizon);
    s.Sand({0.28f, 0.3f, 0.45f, 1}, 4);
    s.Skyline({0.02f, 0.03f, 0.09f, 1}, 0.5f, 4);
    auto crystal = Lit({0.5f, 0.9f, 1.0f, 1}, {0.25f, 0.6f, 0.8f}, 0.8f);
    // A six-sided prism with a pointed tip.
    const std::shared_ptr<Mesh> shard = engine::MeshFactory::Revolve({{0.0f, 1.6f}, {0.22f, 1.2f}, {0.22f, 0.0f}}, 6);
    struct Shard {
        glm::vec3 at;
        float tilt, yaw, size;
    };
    const Shard shards[] = {{{-7.0f, 0, -11.0f}, 18, 10, 1.0f}, {{-6.3f, 0, -11.3f}, -12, 40, 0.7f},
                            {{3.0f, 0, -12.0f}, -20, 0, 0.9f},  {{-9.5f, 0, 7.0f}, 10, 20, 2.0f},
                            {{8.5f, 0, 8.0f}, -15, 60, 1.8f},   {{1.0f, 0, 12.0f}, 5, 30, 1.4f}};
    for (const Shard& p : shards)
        s.Piece("Crystal", shard, crystal, {p.at.x, SandLevel - 0.2f, p.at.z}, {0, p.yaw, p.tilt}, glm::vec3(p.size));

    GameObject* stars = scene.CreateGameObject("Stars", &root->GetTransform());
    stars->GetTransform().SetPosition({-2.0f, 4.0f, 8.0f});
    auto* particles = stars->AddComponent<engine::ParticleSystem>();
    particles->Main().duration = 10.0f;
    particles->Main().startLifetime = {7.0f, 11.0f};
    particles->Main().startSpeed = {0.05f, 0.25f};
    particles->Main().startSize = {0.12f, 0.3f};
    particles->Main().startColor = {0.75f, 0.85f, 1.0f, 0.9f};
    particles->Main().maxParticles = 200;
    // A sky full at once, then a steady trickle: each cycle's burst and the rate keep about 130 alive.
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
