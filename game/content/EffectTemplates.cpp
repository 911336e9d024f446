#include "game/content/EffectTemplates.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "game/domain/AutoDestroy.h"
#include "game/domain/FeedActor.h"
#include "game/domain/ParticleAutoDestorySystem.h"

namespace Aquarium::Content {
namespace {

using engine::GameObject;
using engine::Transform;

// Food sinks at about gravity / drag units per second once it has left the finger.
constexpr float FeedDrag = 30.0f;

// The food's pellet, made once and shared by every portion.
struct FeedLook {
    std::shared_ptr<engine::Mesh> core = engine::MeshFactory::Sphere(0.09f, 12, 8);
    std::shared_ptr<engine::Material> coreMaterial;
    FeedLook() {
        coreMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
        coreMaterial->SetColor({1.0f, 0.84f, 0.5f, 1.0f});
    }
};

const FeedLook& Feed() {
    static const FeedLook look;
    return look;
}

GameObject* BuildFeed(Transform* parent) {
    GameObject* feed = GameObject::Create("Feed", parent);
    feed->AddComponent<engine::MeshRenderer>(Feed().core, Feed().coreMaterial);
    // The glow: soft dots that stay where they are born and fade within half a second, so they
    // follow the sinking pellet as a halo.
    auto* glow = feed->AddComponent<engine::ParticleSystem>();
    glow->Main().startLifetime = 0.5f;
    glow->Main().startSpeed = 0.0f;
    glow->Main().startSize = {0.4f, 0.55f};
    glow->Main().startColor = {1.0f, 0.72f, 0.32f, 0.45f};
    glow->Main().maxParticles = 16;
    glow->Emission().rateOverTime = 16.0f;
    glow->Shape().radius = 0.0f;
    auto* body = feed->AddComponent<engine::Rigidbody>();
    body->SetDrag(FeedDrag);
    feed->AddComponent<Domain::FeedActor>();
    return feed;
}

engine::ParticleSystem* Burst(GameObject* go, int count, float duration) {
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    auto& main = particles->Main();
    main.duration = duration;
    main.loop = false;
    main.endSizeFactor = 0.3f;
    particles->Emission().rateOverTime = 0.0f;
    particles->Emission().bursts = {{0.0f, count}};
    return particles;
}

// Sparkles spreading from under the finger, and a few bubbles rising from it. Close to the
// camera (10 units), so a unit is large on screen.
GameObject* BuildTapEffect(Transform* parent) {
    GameObject* effect = GameObject::Create("TapEffect", parent);
    engine::ParticleSystem* sparkle = Burst(effect, 18, TapEffectSeconds);
    sparkle->Main().startLifetime = {0.45f, 0.9f};
    sparkle->Main().startSpeed = {0.5f, 1.3f};
    sparkle->Main().startSize = {0.08f, 0.18f};
    sparkle->Main().startColor = {0.75f, 0.95f, 1.0f, 0.9f};
    sparkle->Shape().shape = engine::ParticleShape::Sphere;
    effect->AddComponent<Domain::ParticleAutoDestorySystem>();

    GameObject* bubbles = GameObject::Create("Bubbles", &effect->GetTransform());
    bubbles->GetTransform().SetLocalRotation(engine::Mathf::LookRotation({0, 1, 0}, {0, 0, 1}));
    engine::ParticleSystem* rising = Burst(bubbles, 5, TapEffectSeconds);
    rising->Main().startLifetime = {0.7f, 1.0f};
    rising->Main().startSpeed = {0.4f, 0.9f};
    rising->Main().startSize = {0.1f, 0.2f};
    rising->Main().startColor = {0.6f, 0.85f, 1.0f, 0.6f};
    rising->Main().endSizeFactor = 1.0f;
    rising->Shape().angle = 20.0f;
    rising->Shape().radius = 0.15f;
    return effect;
}

// A soft pink glow that blooms around a jellyfish and fades.
GameObject* BuildJellyfishTapEffect(Transform* parent) {
    GameObject* effect = GameObject::Create("JellyfishTapEffect", parent);
    engine::ParticleSystem* glow = Burst(effect, 22, 0.2f);
    glow->Main().startLifetime = {0.7f, 1.1f};
    glow->Main().startSpeed = {0.9f, 1.6f};
    glow->Main().startSize = {0.3f, 0.55f};
    glow->Main().startColor = {1.0f, 0.62f, 0.86f, 0.85f};
    glow->Main().endSizeFactor = 0.2f;
    glow->Shape().shape = engine::ParticleShape::Sphere;
    glow->Shape().radius = 0.2f;
    effect->AddComponent<Domain::AutoDestroy>()->DestroyTime = JellyfishTapEffectSeconds;
    return effect;
}

}  // namespace

void RegisterEffectTemplates() {
    engine::Resources::RegisterTemplate(TapEffectTemplatePath, BuildTapEffect);
    engine::Resources::RegisterTemplate(JellyfishTapEffectTemplatePath, BuildJellyfishTapEffect);
    engine::Resources::RegisterTemplate(FeedTemplatePath, BuildFeed);
}

}  // namespace Aquarium::Content
