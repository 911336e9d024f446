/*
 * Builds the camera rig, the sky material and the lights in one pass, and hands back the handles
 * that later code steers them by. The pivot comes first, then the camera under it, because the
 * framing step reads both. The lights follow from the tables below, and their order there is their
 * order in the returned vectors. The sky material leaves only through the returned view; it is not
 * attached to the camera or scene here.
 */
#include "game/content/TankView.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/content/TankContent.h"
#include "game/content/TankFraming.h"
#include "game/domain/CameraOrbit.h"

namespace Aquarium::Content {
namespace {

struct SpotSpec {
    glm::vec3 position;
    glm::vec3 aim;  // a point on the sand
};
// Three pools across the sand under the tank, the middle one a little further back.
const SpotSpec Spots[] = {
    {{-7.0f, 15.0f, -1.0f}, {-7.5f, SandLevel, 1.0f}},
    {{0.0f, 15.0f, 2.0f}, {0.0f, SandLevel, 4.0f}},
    {{7.0f, 15.0f, -1.0f}, {6.5f, SandLevel, 1.0f}},
};
constexpr float SpotAngle = 34.0f;
// Must exceed the slanted way to the sand: from 15 down to -10 with a shift of (-0.5, 2) is about
// 25.1 units.
constexpr float SpotRange = 34.0f;
constexpr float SpotIntensity = 0.95f;

const glm::vec3 PointPositions[] = {{-5.0f, -4.5f, -5.0f}, {5.0f, -4.5f, -5.0f}};
constexpr glm::vec4 PointColor{0.55f, 0.75f, 1.0f, 1.0f};  // until the button paints them
// The lights hang 5.5 units above the sand, so this range meets it in a circle of about 7.1 units
// (the root of 81 - 30.25); standing 10 apart, the two circles overlap in the middle.
constexpr float PointRange = 9.0f;
constexpr float PointIntensity = 0.9f;

engine::Light* AddLight(engine::Scene& scene, const std::string& name, engine::LightType type,
                        const glm::vec3& position) {
    engine::GameObject* go = scene.CreateGameObject(name);
    go->GetTransform().SetPosition(position);
    return go->AddComponent<engine::Light>(type);
}

}  // namespace

TankView BuildTankView(engine::Scene& scene) {
    TankView view;

    engine::GameObject* pivot = scene.CreateGameObject("CameraPivot");
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera", &pivot->GetTransform());
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetLocalPosition({0.0f, 0.0f, -CameraOrbitDistance});
    view.camera = cameraObject->AddComponent<engine::Camera>();
    view.camera->SetFarClipPlane(CameraFarClip);
    view.camera->SetClearFlags(engine::CameraClearFlags::Skybox);
    view.camera->SetBackgroundColor({0.0f, 0.08f, 0.18f, 1.0f});
    // Needs the Camera component and the parent pivot in place already: it remembers the window
    // shape, so whatever it could not set now would wait until that shape changes.
    cameraObject->AddComponent<TankFraming>()->Place();  // places the pivot
    view.orbit = cameraObject->AddComponent<Domain::CameraOrbit>();
    view.orbit->CameraDisabled = true;

    // Colours are the first background's; its mood sets them again when it is shown.
    view.sky = std::make_shared<engine::Material>(engine::ShaderKind::Sky);
    view.sky->SetColor({0.25f, 0.6f, 0.85f, 1.0f});
    view.sky->SetSecondaryColor({0.02f, 0.12f, 0.3f, 1.0f});

    int n = 1;
    for (const SpotSpec& s : Spots) {
        engine::Light* light =
            AddLight(scene, "Spot Light " + std::to_string(n++), engine::LightType::Spot, s.position);
        // The beam points almost straight down, nearly parallel to the Y axis, so Z serves as the
        // up hint to keep the rotation well defined.
        light->GetTransform().SetRotation(engine::Mathf::LookRotation(s.aim - s.position, {0, 0, 1}));
        light->SetSpotAngle(SpotAngle);
        light->SetRange(SpotRange);
        light->SetIntensity(SpotIntensity);
        view.spotLights.push_back(light);
    }
    n = 1;
    for (const glm::vec3& p : PointPositions) {
        engine::Light* light = AddLight(scene, "Point Light " + std::to_string(n++), engine::LightType::Point, p);
        light->SetColor(PointColor);
        light->SetRange(PointRange);
        light->SetIntensity(PointIntensity);
        view.pointLights.push_back(light);
    }
    engine::Light* surface = AddLight(scene, "Surface Light", engine::LightType::Directional, {0.0f, 20.0f, 0.0f});
    // Slants down and away from the camera, so it falls on the sides that face the viewer.
    surface->GetTransform().SetRotation(engine::Mathf::LookRotation({0.15f, -1.0f, 0.45f}, {0, 0, 1}));
    surface->SetColor({0.55f, 0.7f, 0.9f, 1.0f});
    surface->SetIntensity(0.45f);
    return view;
}

}  // namespace Aquarium::Content
