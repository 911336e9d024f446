#include "game/content/EffectTemplates.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "game/content/WaterTextures.h"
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
    std::shared_ptr<engine::Mesh> core = engine::MeshFactory::Sphere(0.07f, 12, 8);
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
    // The glow: a small cloud of warm motes born around the sinking pellet, drifting a little and
    // fading within a second, so the portion reads as a glowing cloud that sinks.
    auto* glow = feed->AddComponent<engine::ParticleSystem>();
    glow->Main().startLifetime = {0.6f, 1.0f};
    glow->Main().startSpeed = {0.02f, 0.12f};
    glow->Main().startSize = {0.1f, 0.22f};
    glow->Main().startColor = {1.0f, 0.78f, 0.4f, 0.75f};
    glow->Main().endSizeFactor = 0.4f;
    glow->Main().maxParticles = 40;
    glow->Emission().rateOverTime = 36.0f;
    glow->Emission().bursts = {{0.0f, 14}};
    glow->Shape().shape = engine::ParticleShape::Sphere;
    glow->Shape().radius = 0.28f;
    auto* body = feed->AddComponent<engine::Rigidbody>();
    body->SetDrag(FeedDrag);
    feed->AddComponent<Domain::FeedActor>();
    return feed;
}

// A ring on the water that widens and fades out.
class RippleSpread : public engine::Component {
public:
    std::shared_ptr<engine::Material> material;  // this ripple's own
    float seconds = 0.8f;
    float startSize = 0.3f, endSize = 2.6f;
    float alpha = 0.8f;

protected:
    void Update() override {
        _age += engine::Time::DeltaTime();
        const float t = engine::Mathf::Clamp01(_age / seconds);
        const float ease = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        GetTransform().SetLocalScale(glm::vec3(startSize + (endSize - startSize) * ease));
        if (material) {
            glm::vec4 c = material->Color();
            c.a = alpha * (1.0f - t);
            material->SetColor(c);
        }
    }

private:
    float _age = 0.0f;
};

const std::shared_ptr<engine::Material>& RippleMaterial() {
    static const std::shared_ptr<engine::Material> m = [] {
        auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
        material->SetMainTexture(WaterTextures::Ring());
        material->SetColor({0.8f, 0.95f, 1.0f, 0.8f});
        material->SetBlend(engine::BlendMode::Additive);
        material->SetDoubleSided(true);
        return material;
    }();
    return m;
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

    // The ripple faces the camera (which looks along +Z at rest).
    GameObject* ripple = GameObject::Create("Ripple", &effect->GetTransform());
    std::shared_ptr<engine::Material> ring = RippleMaterial()->Clone();
    static const std::shared_ptr<engine::Mesh> quad = engine::MeshFactory::Quad(1.0f, 1.0f);
    ripple->AddComponent<engine::MeshRenderer>(quad, ring);
    auto* spread = ripple->AddComponent<RippleSpread>();
    spread->material = ring;
    spread->seconds = TapEffectSeconds * 0.8f;
    ripple->GetTransform().SetLocalScale(glm::vec3(spread->startSize));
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
