// The three species. Each template is a root (the jellyfish: controller, homing, animator and its
// body's collider) with a "Body" child whose +Y is the bell's axis. Homing swims the root along its
// forward; the animator keeps the body near upright, leaning it into that way, so the bell leads
// and the arms hang below and behind. Under the body sit the "Bell" (one mesh: walls, core and
// gonads, which pulse together) and the arms and tentacles, which bend as the body moves. The bell
// is centred on the root, so a jellyfish turns about its bell. A level-of-detail component on the
// root picks the level of every part from the bell's size on screen.
#include "game/content/JellyfishTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/content/JellyfishSpecies.h"
#include "game/domain/Homing.h"
#include "game/domain/JellyfishController.h"
#include "game/presentation/JellyfishAnimator.h"
#include "game/presentation/JellyfishLod.h"
#include "game/presentation/JellyfishStrands.h"

namespace Aquarium::Content {
namespace {

using engine::GameObject;
using engine::Transform;

GameObject* AddPart(const std::string& name, Transform& parent, const JellyfishSpecies::Part& part,
                    const glm::vec3& localPosition, Presentation::JellyfishLod& lod) {
    GameObject* go = GameObject::Create(name, &parent);
    go->GetTransform().SetLocalPosition(localPosition);
    lod.AddPart(go->AddComponent<engine::MeshRenderer>(part.mesh, part.material), part.lods);
    return go;
}

GameObject* BuildJellyfish(const JellyfishSpecies& species, const std::shared_ptr<const engine::Template>& marker,
                           Transform* parent) {
    GameObject* root = GameObject::Create(species.name, parent);
    GameObject* body = GameObject::Create("Body", &root->GetTransform());
    body->GetTransform().SetLocalRotation(engine::Mathf::Euler({90.0f, 0.0f, 0.0f}));  // until the animator runs
    body->GetTransform().SetLocalScale(glm::vec3(species.modelScale));

    auto* lod = root->AddComponent<Presentation::JellyfishLod>();
    lod->SetBellRadius(species.bellRadius * species.modelScale);
    const glm::vec3 rim{0.0f, -species.bellCentre, 0.0f};
    GameObject* bell = AddPart("Bell", body->GetTransform(), species.bell, rim, *lod);

    auto* animator = root->AddComponent<Presentation::JellyfishAnimator>();
    animator->AddState(species.swim);
    animator->SetBody(body);
    animator->SetBell(bell);
    // Arms and tentacles: each part one mesh that bends along its length as the body moves; the
    // animator pulls it in with the pulse, a moment after the bell.
    auto* strands = root->AddComponent<Presentation::JellyfishStrands>();
    strands->SetBody(body, animator);
    for (const JellyfishSpecies::Strands& t : species.strands) {
        GameObject* go = GameObject::Create(t.name, &body->GetTransform());
        go->GetTransform().SetLocalPosition(rim);
        const auto& rest = (*t.levels)[0];
        strands->AddPart(go->AddComponent<engine::MeshRenderer>(rest.rest, t.material), t.levels, t.motion);
        animator->AddTrailingPart(go, t.lag, 0.0f);
    }

    // Walls are the tank's colliders; the jellyfish's own sphere makes it report touching them.
    root->AddComponent<engine::SphereCollider>(species.colliderRadius);
    root->AddComponent<Domain::Homing>();
    root->AddComponent<Domain::JellyfishController>()->targetMarkerTemplate = marker;
    return root;
}

void RegisterSpecies(const std::string& name, const JellyfishSpecies& (*look)(),
                     const std::shared_ptr<const engine::Template>& marker) {
    engine::Resources::RegisterTemplate(JellyfishTemplateFolder + name, [look, marker](Transform* parent) {
        return BuildJellyfish(look(), marker, parent);
    });
}

}  // namespace

void RegisterJellyfishTemplates() {
    // An empty object: only its position matters, as the point Homing swims to.
    engine::Resources::RegisterTemplate(JellyfishTargetMarkerTemplatePath,
                                        [](Transform* parent) { return GameObject::Create("TargetMarker", parent); });
    const auto marker = engine::Resources::LoadTemplate(JellyfishTargetMarkerTemplatePath);
    RegisterSpecies("Jellyfish1", &JellyfishSpecies::MoonJelly, marker);
    RegisterSpecies("Jellyfish2", &JellyfishSpecies::SpottedJelly, marker);
    RegisterSpecies("Jellyfish3", &JellyfishSpecies::CrystalJelly, marker);
}

}  // namespace Aquarium::Content
