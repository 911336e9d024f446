#include "game/content/TankContent.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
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

engine::GameObject* CausticsLayer(engine::Scene& scene, const char* name, float height, const glm::vec2& tiles,
                                  const glm::vec4& color, unsigned seed, const glm::vec2& speed) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
    material->SetMainTexture(engine::Texture2D::Caustics(256, 6, seed));
    material->SetTextureScale(tiles);
    material->SetColor(color);
    // Lit and added on top of the sand: the pattern shines brightest in the spot lights' pools.
    material->SetBlend(engine::BlendMode::Additive);
    engine::GameObject* layer = scene.CreateGameObject(name);
    // Over the whole sand (130 x 62 about z 7): a layer ending short of the sand's edges drew a
    // line across the floor in the free view.
    layer->GetTransform().SetPosition({0.0f, SandLevel + height, 7.0f});
    layer->GetTransform().SetRotation(engine::Mathf::Euler({90.0f, 0.0f, 0.0f}));  // facing up
    layer->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Quad(130.0f, 62.0f, 8, 4), material);
    auto* scroll = layer->AddComponent<Domain::ScrollUV_Caustics>();
    scroll->horizontalScrollSpeed = speed.x;
    scroll->verticalScrollSpeed = speed.y;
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
    tank.caustics = CausticsLayer(scene, "Caustics", 0.3f, {16.5f, 8.0f}, {0.55f, 0.8f, 1.0f, 0.22f}, 17u,
                                  {CausticsScrollX, CausticsScrollY});
    tank.secondCaustics = CausticsLayer(scene, "Caustics2", 0.32f, {9.5f, 4.5f}, {0.5f, 0.75f, 1.0f, 0.17f}, 29u,
                                        {SecondCausticsScrollX, SecondCausticsScrollY});
    return tank;
}

}  // namespace Aquarium::Content
