/*
 * Draws store pictures on demand with a temporary camera that sees a single layer, and caches each
 * finished texture by its number. Species and Background look in their map first and call
 * DrawSpecies or DrawBackground on a miss. A species is a fresh instance set up far from the tank
 * with its own light, then thrown away. A background is the scene's own object, borrowed for the
 * draw, so its layers, active state and the tank's mood have to be put back before returning.
 */
#include "game/content/StorePictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureRender.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiTexture.h"
#include "game/content/BackgroundMood.h"
#include "game/content/JellyfishTemplates.h"

namespace Aquarium::Content {

namespace {

// Far below the tank, so no tank light or fog volume of the scene reaches the subject's spot.
constexpr glm::vec3 Studio{0.0f, -500.0f, 0.0f};
constexpr glm::vec4 DarkWater{0.02f, 0.10f, 0.20f, 1.0f};

// Unlike MoveToLayer this keeps no record of the old layers, so it suits only objects that are
// thrown away after the draw.
void OnLayer(engine::Transform& t, int layer) {
    t.GetGameObject().SetLayer(layer);
    for (engine::Transform* child : t.Children()) OnLayer(*child, layer);
}

// Moves a subtree onto `layer`, keeping each object's own layer to put back.
void MoveToLayer(engine::Transform& t, int layer, std::vector<std::pair<engine::GameObject*, int>>& kept) {
    // The record is a raw pointer, good only while the subtree lives; DrawBackground uses it up
    // within the same call.
    kept.emplace_back(&t.GetGameObject(), t.GetGameObject().Layer());
    t.GetGameObject().SetLayer(layer);
    for (engine::Transform* child : t.Children()) MoveToLayer(*child, layer, kept);
}

// The world box of every mesh under `root`; false when there is none.
bool WorldBox(engine::GameObject& root, glm::vec3& low, glm::vec3& high) {
    // Until the first corner is seen, low and high are overwritten rather than compared, so
    // callers may pass them uninitialised; they stay unset when the result is false.
    bool any = false;
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->GetMesh()) continue;
        const engine::Bounds& b = r->GetMesh()->GetBounds();
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the corner number picks one side: corner 5 (binary 101) is +x, -y, +z.
            // All eight corners are transformed because a rotated mesh can have its world extremes
            // at any of them.
            const glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
            const glm::vec3 p = r->GetTransform().TransformPoint(b.center + sign * b.extents);
            low = any ? glm::min(low, p) : p;
            high = any ? glm::max(high, p) : p;
            any = true;
        }
    }
    return any;
}

}  // namespace

std::shared_ptr<engine::UiTexture> StorePictures::Species(int speciesIndex) {
    auto found = _species.find(speciesIndex);
    if (found != _species.end()) return found->second;
    auto picture = DrawSpecies(speciesIndex);
    if (picture) _species[speciesIndex] = picture;  // none yet: a later card may find the renderer up
    return picture;
}

std::shared_ptr<engine::UiTexture> StorePictures::Background(int number) {
    auto found = _backgrounds.find(number);
    if (found != _backgrounds.end()) return found->second;
    auto picture = DrawBackground(number);
    // A failed draw is not stored, so the next request tries again instead of keeping the null.
    if (picture) _backgrounds[number] = picture;
    return picture;
}

std::shared_ptr<engine::UiTexture> StorePictures::DrawBackground(int number) {
    engine::Camera* tank = engine::Camera::Main();
    engine::GameObject* shown = nullptr;
    engine::GameObject* wanted = nullptr;
    engine::Scene& scene = GetGameObject().GetScene();
    for (int n = 1; n <= 8; ++n)
        if (engine::GameObject* go = scene.Find("Background" + std::to_string(n), true)) {
            if (go->ActiveSelf()) shown = go;
            if (n == number) wanted = go;
        }
    // Tested before anything in the scene is touched, so this early return has nothing to undo.
    if (!tank || !wanted) return nullptr;

    // The background shown for the draw: its mood tints the sky and the water while it is on. The
    // tank's own mood is applied again afterwards.
    const bool wasActive = wanted->ActiveSelf();
    wanted->SetActive(true);
    std::vector<std::pair<engine::GameObject*, int>> kept;
    MoveToLayer(wanted->GetTransform(), PictureLayer, kept);

    engine::GameObject* eye = engine::GameObject::Create("StorePictureCamera");
    eye->GetTransform().SetPosition(tank->GetTransform().Position());
    eye->GetTransform().SetRotation(tank->GetTransform().Rotation());
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    camera->SetFieldOfView(tank->FieldOfView());
    camera->SetNearClipPlane(tank->NearClipPlane());
    camera->SetFarClipPlane(tank->FarClipPlane());
    camera->SetClearFlags(tank->ClearFlags());
    camera->SetBackgroundColor(tank->BackgroundColor());
    // Only the borrowed subtree is on this layer, so whatever else stands in the tank stays out of
    // the picture.
    camera->SetCullingMask(1u << PictureLayer);
    engine::CapturedImage image = engine::RenderPicture(*camera, BackgroundWidth, BackgroundHeight);
    eye->SetActive(false);
    engine::Object::Destroy(eye);

    for (auto& [go, layer] : kept) go->SetLayer(layer);
    // When the wanted background is the one on show, it was already active and its mood is still
    // in force, so only the layers needed restoring.
    if (wanted != shown) {
        wanted->SetActive(wasActive);
        if (BackgroundMood* mood = shown ? shown->GetComponent<BackgroundMood>() : nullptr) mood->Apply();
    }
    if (image.Empty()) return nullptr;
    return engine::UiTexture::FromRgba(image.width, image.height, std::move(image.rgba));
}

std::shared_ptr<engine::UiTexture> StorePictures::DrawSpecies(int speciesIndex, int size) {
    if (speciesIndex < 1 || speciesIndex > 3 || size <= 0) return nullptr;
    RegisterJellyfishTemplates();
    auto species =
        engine::Resources::LoadTemplate(JellyfishTemplateFolder + "Jellyfish" + std::to_string(speciesIndex));
    if (!species) return nullptr;

    std::vector<engine::GameObject*> made;
    // Upright, its bell above its arms, as it rises through the water.
    engine::GameObject* subject = species->Instantiate(Studio, engine::Mathf::Euler({-90.0f, 0.0f, 0.0f}), nullptr);
    made.push_back(subject);
    engine::GameObject* eye = engine::GameObject::Create("StorePictureCamera");
    made.push_back(eye);
    engine::GameObject* lamp = engine::GameObject::Create("StorePictureLight");
    made.push_back(lamp);
    OnLayer(subject->GetTransform(), PictureLayer);

    // Stays null if the subject has no mesh or the render comes back empty; both cases still reach
    // the cleanup below.
    std::shared_ptr<engine::UiTexture> picture;
    glm::vec3 low, high;
    if (WorldBox(*subject, low, high)) {
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(DarkWater);
        camera->SetCullingMask(1u << PictureLayer);
        camera->SetFieldOfView(30.0f);
        camera->SetEnabled(false);  // drawn here only, never in the frame's own pass
        const glm::vec3 centre = (low + high) * 0.5f;
        const glm::vec3 half = (high - low) * 0.5f;
        // The picture is square, so the larger of half width and half height decides the fit; the
        // floor of 0.01 keeps the distance above zero for a flat or tiny box.
        const float reach = std::max({half.x, half.y, 0.01f});
        // Half the size over the tangent of half the view angle is the distance that just fills
        // the frame; 1.1 leaves a margin, and half.z is added so that the box's near face fits,
        // not just its middle. With reach 1 and half.z 0.5: 1 / tan(15°) = 3.73, times 1.1 is
        // 4.11, plus 0.5 is 4.61.
        const float distance = reach / std::tan(camera->FieldOfView() * 0.5f * engine::Mathf::Deg2Rad) * 1.1f + half.z;
        eye->GetTransform().SetPosition(centre - glm::vec3(0.0f, 0.0f, distance));
        eye->GetTransform().LookAt(centre);
        // The box's far face lies at distance + half.z, so this plane is always behind it: 15.61
        // against 5.11 in the same example.
        camera->SetFarClipPlane(distance + half.z * 2.0f + 10.0f);

        auto* light = lamp->AddComponent<engine::Light>();
        light->SetType(engine::LightType::Directional);
        light->SetColor({1.0f, 0.97f, 0.92f, 1.0f});
        // A directional light has no falloff, so the offset matters only through LookAt: the light
        // falls from above and from the camera's side, onto the faces the picture shows.
        lamp->GetTransform().SetPosition(centre + glm::vec3(-2.0f, 4.0f, -3.0f));
        lamp->GetTransform().LookAt(centre);

        engine::CapturedImage image = engine::RenderPicture(*camera, size, size);
        if (!image.Empty()) picture = engine::UiTexture::FromRgba(image.width, image.height, std::move(image.rgba));
    }
    // Gone before the frame draws: hidden now, destroyed at its end.
    for (engine::GameObject* go : made) {
        go->SetActive(false);
        engine::Object::Destroy(go);
    }
    return picture;
}

}  // namespace Aquarium::Content
