#include "game/content/TankContent.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"
#include "game/content/DrawnPlacement.h"
#include "game/content/DrawnSize.h"
#include "game/domain/ScrollUV_Caustics.h"

namespace Aquarium::Content {
namespace {

constexpr float WallThickness = 2.0f;

// Markers 2-13: the corners of a box that reaches the return cube's edges (less the start jitter),
// above and below the centre and to both sides, the front ones nearer the camera than the back ones.
const glm::vec3 MarkerPositions[InitialPositionCount] = {
    {0.0f, 0.0f, 0.0f},  // 1: the centre
    {-4.2f, 4.0f, -3.5f}, {4.2f, 4.0f, -3.5f},  {-4.2f, -3.6f, -3.5f}, {4.2f, -3.6f, -3.5f},
    {-4.2f, 4.2f, 2.0f},  {4.2f, 4.2f, 2.0f},   {-4.2f, -3.6f, 2.0f},  {4.2f, -3.6f, 2.0f},
    {0.0f, 4.2f, -1.0f},  {0.0f, -3.8f, -1.0f}, {-4.2f, 0.3f, -1.0f},  {4.2f, 0.3f, -1.0f},
};

// The caustics drift slowly: a tile of the pattern crosses the sand in about a minute. A second,
// larger layer crosses it the other way at another speed, so the light on the sand shifts and
// never just slides.
constexpr float CausticsScrollX = 0.02f;
constexpr float CausticsScrollY = 0.013f;
constexpr float SecondCausticsScrollX = -0.011f;
constexpr float SecondCausticsScrollY = 0.017f;

void AddWall(engine::Scene& scene, engine::GameObject* walls, const char* name, const glm::vec3& centre,
             const glm::vec3& size) {
    engine::GameObject* wall = scene.CreateGameObject(name, &walls->GetTransform());
    wall->SetTag(WallTag);
    wall->GetTransform().SetPosition(centre);
    wall->AddComponent<engine::BoxCollider>(size);
}

void BuildWalls(engine::Scene& scene) {
    engine::GameObject* walls = scene.CreateGameObject("TankWalls");
    const float h = TankHalfSize, t = WallThickness, c = TankHalfSize + WallThickness * 0.5f;
    const float full = 2.0f * (h + t);
    AddWall(scene, walls, "WallBottom", {0, -c, 0}, {full, t, full});
    AddWall(scene, walls, "WallTop", {0, c, 0}, {full, t, full});
    AddWall(scene, walls, "WallLeft", {-c, 0, 0}, {t, 2 * h, full});
    AddWall(scene, walls, "WallRight", {c, 0, 0}, {t, 2 * h, full});
    AddWall(scene, walls, "WallFront", {0, 0, -c}, {2 * h, 2 * h, t});
    AddWall(scene, walls, "WallBack", {0, 0, c}, {2 * h, 2 * h, t});
}

engine::GameObject* BuildMarkers(engine::Scene& scene) {
    engine::GameObject* markers = scene.CreateGameObject("InitialPositions");
    // Ascending child order: the marker lookup matches names containing the pattern, so
    // "InitialPosition1" must come before "InitialPosition10".."13".
    for (int n = 1; n <= InitialPositionCount; ++n) {
        engine::GameObject* m = scene.CreateGameObject("InitialPosition" + std::to_string(n), &markers->GetTransform());
        m->GetTransform().SetPosition(MarkerPositions[n - 1]);
    }
    return markers;
}

// Both caustics layers in one pass: on a software rasteriser each blended pass over the sand is a
// real cost. Lit per vertex as the lit program lights a matte surface; each layer adds its colour
// times its opacity, as two additive passes would, so the sum lands on the sand in one blend.
// The second layer lies a little higher: it is sampled where the eye's ray meets its height, so
// its pattern keeps its parallax against the first (uParams: xy the ground's uv per world unit
// along x and z, z the second layer's height above the first).
const char* const CausticsVertex = R"(
uniform vec4 uSecondUvTransform;
uniform vec4 uParams;
out vec2 vUv;
out vec2 vUv2;
out vec4 vColor;
out vec3 vLight;
out float vFogKeep;
float Facing(vec3 n, vec3 toLight) { return max(dot(n, toLight), 0.0); }
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < DIR_COUNT; ++i) light += uDirColor[i] * Facing(n, -uDirDirection[i]);
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 d = uPointPosRange[i].xyz - world.xyz;
        float dist = length(d);
        light += uPointColor[i] * (Facing(n, d / max(dist, 1e-4)) * RangeFade(dist, uPointPosRange[i].w));
    }
    for (int i = 0; i < SPOT_COUNT; ++i) {
        vec3 d = uSpotPosRange[i].xyz - world.xyz;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float cone = smoothstep(uSpotDirCos[i].w, uSpotColorInner[i].w, dot(-l, uSpotDirCos[i].xyz));
        light += uSpotColorInner[i].rgb * (Facing(n, l) * (RangeFade(dist, uSpotPosRange[i].w) * cone));
    }
    vLight = light;
    vFogKeep = FogKeep(length(world.xyz - uCameraPos));
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    // The ray from the eye through this point meets the second layer s times as far out; the
    // shift between the two points is linear over the plane, so per vertex is exact.
    float below = uCameraPos.y - world.y;
    float s = (below - uParams.z) / (abs(below) > 1e-4 ? below : 1e-4);
    vec2 shift = (s - 1.0) * (world.xz - uCameraPos.xz);
    vUv2 = (aUv + shift * uParams.xy) * uSecondUvTransform.xy + uSecondUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* const CausticsFragment = R"(
in vec2 vUv;
in vec2 vUv2;
in vec4 vColor;
in vec3 vLight;
in float vFogKeep;
uniform sampler2D uMainTex;
uniform sampler2D uSecondTex;
uniform vec4 uColor;           // the first layer's colour and opacity
uniform vec4 uSecondaryColor;  // the second's
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 a = uColor * texture(uMainTex, vUv) * vColor;
    vec4 b = uSecondaryColor * texture(uSecondTex, vUv2) * vColor;
    // Fog fades what is added rather than painting fog onto the sand.
    fragColor = vec4((a.rgb * a.a + b.rgb * b.a) * vLight * vFogKeep, 1.0);
}
)";

engine::ShaderKind CausticsKind() {
    static const bool registered = [] {
        engine::ShaderLibrary::Get().Register(
            {"caustics", std::string("#include \"lighting\"\n") + CausticsVertex, CausticsFragment});
        return true;
    }();
    (void)registered;
    return {"caustics"};
}

struct CausticsPattern {
    glm::vec2 tiles;
    glm::vec4 color;
    unsigned seed;
};

// Over the whole sand (130 x 62 about z 7): a layer ending short of the sand's edges drew a line
// across the floor in the free view.
engine::GameObject* CausticsLayers(engine::Scene& scene, float height, float secondAbove, const CausticsPattern& first,
                                   const CausticsPattern& second) {
    auto material = std::make_shared<engine::Material>(CausticsKind());
    material->SetMainTexture(engine::Texture2D::Caustics(256, 6, first.seed));
    material->SetTextureScale(first.tiles);
    material->SetColor(first.color);
    material->SetSecondTexture(engine::Texture2D::Caustics(256, 6, second.seed));
    material->SetSecondTextureScale(second.tiles);
    material->SetSecondaryColor(second.color);
    // Lit and added on top of the sand: the pattern shines brightest in the spot lights' pools.
    material->SetBlend(engine::BlendMode::Additive);
    engine::GameObject* layer = scene.CreateGameObject("Caustics");
    layer->GetTransform().SetPosition({0.0f, SandLevel + height, 7.0f});
    layer->GetTransform().SetRotation(engine::Mathf::Euler({90.0f, 0.0f, 0.0f}));  // facing up
    std::shared_ptr<engine::Mesh> quad = engine::MeshFactory::Quad(130.0f, 62.0f, 8, 4);
    // How the quad's uv runs over the ground, from its corners: the first vertex and the ones
    // farthest from it along x and along z.
    const glm::mat4 model = layer->GetTransform().LocalToWorldMatrix();
    const auto& positions = quad->Positions();
    const auto& uvs = quad->Uvs();
    const glm::vec3 origin(model * glm::vec4(positions[0], 1.0f));
    glm::vec2 perUnit(0.0f);
    float farX = 0.0f, farZ = 0.0f;
    for (size_t i = 1; i < positions.size(); ++i) {
        const glm::vec3 w(model * glm::vec4(positions[i], 1.0f));
        const glm::vec3 d = w - origin;
        if (std::abs(d.x) > farX && std::abs(d.z) < 1e-3f) {
            farX = std::abs(d.x);
            perUnit.x = (uvs[i].x - uvs[0].x) / d.x;
        }
        if (std::abs(d.z) > farZ && std::abs(d.x) < 1e-3f) {
            farZ = std::abs(d.z);
            perUnit.y = (uvs[i].y - uvs[0].y) / d.z;
        }
    }
    material->SetShaderParams({perUnit, secondAbove, 0.0f});
    layer->AddComponent<engine::MeshRenderer>(quad, material);
    auto* scroll = layer->AddComponent<Domain::ScrollUV_Caustics>();
    scroll->horizontalScrollSpeed = CausticsScrollX;
    scroll->verticalScrollSpeed = CausticsScrollY;
    scroll->secondHorizontalScrollSpeed = SecondCausticsScrollX;
    scroll->secondVerticalScrollSpeed = SecondCausticsScrollY;
    return layer;
}

}  // namespace

TankObjects BuildTank(engine::Scene& scene) {
    TankObjects tank;
    BuildWalls(scene);
    tank.initialPositions = BuildMarkers(scene);
    tank.jellyfishRoot = scene.CreateGameObject("JellyfishRoot");
    tank.jellyfishRoot->AddComponent<DrawnSize>();  // sets the root's scale
    tank.jellyfishRoot->AddComponent<DrawnPlacement>();
    tank.caustics = CausticsLayers(scene, 0.3f, 0.02f, {{16.5f, 8.0f}, {0.55f, 0.8f, 1.0f, 0.22f}, 17u},
                                   {{9.5f, 4.5f}, {0.5f, 0.75f, 1.0f, 0.17f}, 29u});
    return tank;
}

}  // namespace Aquarium::Content
