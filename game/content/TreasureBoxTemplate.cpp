/*
 * Builds a treasure chest for each copy of a template, out of meshes and materials that the copies
 * share. MakeTreasureBoxTemplate builds nothing itself: it stores the dialog reference in a
 * callback, and BuildBox runs when the template calls it. Under the box object hang the model that
 * BoxShimmer moves, the rising glints, and a canvas with an invisible touch target. The target is
 * anchored to the box object, not the model, so it does not swing with the animation.
 */
#include "game/content/TreasureBoxTemplate.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/content/WorldAnchoredHitArea.h"
#include "game/domain/TreasureBox.h"
#include "game/framework/SoundManager.h"

namespace Aquarium::Content {
namespace {

using engine::GameObject;
using engine::Transform;

// Below every screen of the game: a menu drawn over the box takes the touch first.
constexpr int HitCanvasSortOrder = -100;
constexpr float BoxScale = 1.6f;

// Meshes and materials shared between boxes. Changing one through a box would change the others
// too, so anything animated per box must be cloned first, as BuildBox does with glow.
struct BoxLook {
    std::shared_ptr<engine::Mesh> body = engine::MeshFactory::Box({1.6f, 0.9f, 1.1f});
    std::shared_ptr<engine::Mesh> lid = engine::MeshFactory::Box({1.7f, 0.4f, 1.2f});
    std::shared_ptr<engine::Mesh> band = engine::MeshFactory::Box({0.18f, 1.0f, 1.22f});
    std::shared_ptr<engine::Mesh> clasp = engine::MeshFactory::Box({0.3f, 0.35f, 0.1f});
    std::shared_ptr<engine::Mesh> halo = engine::MeshFactory::Sphere(1.0f, 16, 12);
    std::shared_ptr<engine::Material> wood;
    std::shared_ptr<engine::Material> gold;
    std::shared_ptr<engine::Material> glow;
    BoxLook() {
        wood = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
        wood->SetColor({0.62f, 0.34f, 0.16f, 1.0f});
        wood->SetEmission({0.3f, 0.16f, 0.07f});
        gold = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
        gold->SetColor({1.0f, 0.82f, 0.35f, 1.0f});
        gold->SetEmission({0.75f, 0.56f, 0.18f});
        gold->SetSpecular(0.8f);
        glow = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
        glow->SetColor({1.0f, 0.85f, 0.4f, 0.22f});
        glow->SetBlend(engine::BlendMode::Additive);
    }
};

// Created on the first call and kept until the program ends, so later boxes make no new meshes and
// nothing is made before a box needs it.
const BoxLook& Look() {
    static const BoxLook look;
    return look;
}

// `at` is in the parent's space, so parts hung under the model follow its bob and tilt without
// being moved themselves.
GameObject* Part(const char* name, GameObject* parent, const std::shared_ptr<engine::Mesh>& mesh,
                 const std::shared_ptr<engine::Material>& material, const glm::vec3& at) {
    GameObject* go = GameObject::Create(name, &parent->GetTransform());
    go->GetTransform().SetLocalPosition(at);
    go->AddComponent<engine::MeshRenderer>(mesh, material);
    return go;
}

// Plays the shimmer when the box appears and when it is tapped; bobs the chest gently in the water
// and lets its halo breathe, so the eye finds it. The box object itself stays at its spot.
class BoxShimmer : public engine::Component {
public:
    // Set by BuildBox after the component is added; Update skips the motion while it is null.
    engine::Transform* model = nullptr;
    std::shared_ptr<engine::Material> glow;  // this box's own halo

    // Sound is optional: with no SoundManager in the scene nothing plays, and
    // std::invalid_argument from PlaySE becomes a warning, so a missing clip cannot stop the box.
    // Other exceptions still reach the caller.
    static void Play() {
        if (auto* sound = engine::Runtime::Current().FindObjectOfType<Framework::SoundManager>()) {
            try {
                sound->PlaySE(TreasureSoundName);
            } catch (const std::invalid_argument& e) {
                // A clip that failed to load was logged when the scene was built.
                engine::Log::Warning(std::string("TreasureBox: ") + e.what());
            }
        }
    }

protected:
    void Start() override { Play(); }
    void Update() override {
        const float t = static_cast<float>(engine::Time::GameTime());
        if (model) {
            // Sets absolute values computed from the game time, so no error builds up and boxes
            // move in step. The height swings 0.18 either way in about 4.8 seconds and the tilt 3
            // degrees in about 7, so the two drift apart and the motion looks less mechanical.
            model->SetLocalPosition({0.0f, 0.18f * std::sin(1.3f * t), 0.0f});
            model->SetLocalRotation(engine::Mathf::Euler({0.0f, 0.0f, 3.0f * std::sin(0.9f * t)}));
        }
        if (glow) {
            glm::vec4 c = glow->Color();
            // Alpha swings between 0.12 and 0.32 around the 0.22 set in BoxLook; change both
            // together.
            c.a = 0.22f + 0.1f * std::sin(2.2f * t);
            glow->SetColor(c);
        }
    }
};

GameObject* BuildBox(Transform* parent, const engine::Ref<GameObject>& dialog) {
    const BoxLook& look = Look();
    GameObject* box = GameObject::Create("TreasureBox", parent);
    // Turned a little, so that the chest reads as a chest from the camera, and large enough to be
    // seen (and tapped) at the back of the tank.
    box->GetTransform().SetRotation(engine::Mathf::Euler({-10.0f, 25.0f, 0.0f}));
    box->GetTransform().SetLocalScale(glm::vec3(BoxScale));
    auto* treasure = box->AddComponent<Domain::TreasureBox>();
    treasure->treasureBoxDialog = dialog;

    GameObject* model = GameObject::Create("Model", &box->GetTransform());
    // Taking the box sizes as full extents around the centre, the body ends at 0.45 and the lid
    // starts at 0.42, so no gap shows. The bands are 1.22 deep against the lid's 1.2, which keeps
    // their faces from flickering against it.
    Part("Body", model, look.body, look.wood, {0.0f, 0.0f, 0.0f});
    Part("Lid", model, look.lid, look.wood, {0.0f, 0.62f, 0.0f});
    Part("BandLeft", model, look.band, look.gold, {-0.5f, 0.2f, 0.0f});
    Part("BandRight", model, look.band, look.gold, {0.5f, 0.2f, 0.0f});
    Part("Clasp", model, look.clasp, look.gold, {0.0f, 0.42f, -0.62f});
    // A clone for this box, because BoxShimmer rewrites its alpha each frame. The mesh part and
    // the shimmer must hold the same clone, or the halo would not breathe.
    std::shared_ptr<engine::Material> glow = look.glow->Clone();
    Part("Glow", model, look.halo, glow, {0.0f, 0.2f, 0.0f});
    auto* shimmer = box->AddComponent<BoxShimmer>();
    shimmer->model = &model->GetTransform();
    shimmer->glow = glow;

    // Gold glints rising from the box, so the eye finds it.
    GameObject* glints = GameObject::Create("Glints", &box->GetTransform());
    glints->GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});
    // Points the forward axis up. The second vector is Z because an up hint parallel to the
    // forward direction would leave the rotation undefined.
    glints->GetTransform().SetRotation(engine::Mathf::LookRotation({0, 1, 0}, {0, 0, 1}));
    auto* particles = glints->AddComponent<engine::ParticleSystem>();
    particles->Main().startLifetime = {1.2f, 2.0f};
    particles->Main().startSpeed = {0.4f, 0.9f};
    particles->Main().startSize = {0.2f, 0.4f};
    particles->Main().startColor = {1.0f, 0.88f, 0.45f, 0.9f};
    particles->Main().endSizeFactor = 0.3f;
    // Six glints a second living 1.2 to 2 seconds keep about ten in view at once.
    particles->Emission().rateOverTime = 6.0f;
    particles->Shape().angle = 30.0f;
    particles->Shape().radius = 0.6f;

    GameObject* canvas = GameObject::Create("TreasureBoxHitCanvas", &box->GetTransform());
    canvas->AddComponent<engine::Canvas>()->SetSortOrder(HitCanvasSortOrder);
    GameObject* hit = GameObject::Create(TreasureBoxHitAreaName, &canvas->GetTransform());
    // Alpha 0 hides the image, which is there only to receive touches.
    hit->AddComponent<engine::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    auto* area = hit->AddComponent<WorldAnchoredHitArea>();
    area->anchor = box;
    area->worldSize = TreasureBoxHitSize;
    return box;
}

}  // namespace

std::shared_ptr<const engine::Template> MakeTreasureBoxTemplate(GameObject* treasureBoxDialog) {
    // Captured by value in the callback, so the reference outlives this call and each copy opens
    // the same dialog.
    engine::Ref<GameObject> dialog(treasureBoxDialog);
    return std::make_shared<engine::Template>(TreasureBoxTemplatePath,
                                              [dialog](Transform* parent) { return BuildBox(parent, dialog); });
}

}  // namespace Aquarium::Content
