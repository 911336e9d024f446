#include "game/content/DrawnSize.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "game/content/TankContent.h"
#include "game/content/TankFraming.h"

namespace Aquarium::Content {
namespace {

// The drawn model's own scale from its template, kept beside it the first time it is seen.
class BodyRestScale : public engine::Component {
public:
    glm::vec3 scale{1.0f};
};

engine::GameObject* BodyOf(engine::GameObject& jellyfish) {
    for (engine::Transform* t : jellyfish.GetTransform().Children())
        if (t->GetGameObject().Name() == "Body") return &t->GetGameObject();
    return nullptr;
}

// The window shape the root's scale JellyfishViewScale is measured on, and the largest scale
// (the walls stand clear of a grown jellyfish up to it).
constexpr float ReferenceAspect = 540.0f / 960.0f;
constexpr float MaxViewScale = 1.55f;
// A wide window's camera stands nearer the tank, so its front jellyfish look much larger than the
// middle ones, and the jellyfish gather in the middle of the picture as they wander: there a grown
// bell takes a smaller share of the shorter side.
constexpr float WideBellShare = 0.9f;

}  // namespace

float DrawnSize::ViewScaleFor(float aspect) {
    const float reference = TankFraming::FitFor(ReferenceAspect).UnitShare();
    const float here = TankFraming::FitFor(aspect).UnitShare();
    const float shorterSide = aspect < 1.0f ? aspect : WideBellShare;  // in window heights
    const float scale = JellyfishViewScale * (reference / here) * shorterSide / ReferenceAspect;
    return std::min(scale, MaxViewScale);
}

float DrawnSize::DrawnScale(float gameSize) {
    if (gameSize <= NewbornSize) return gameSize * (NewbornShare / NewbornSize);
    const float t = (gameSize - NewbornSize) / (1.0f - NewbornSize);
    return NewbornShare + (1.0f - NewbornShare) * t;
}

void DrawnSize::LateUpdate() {
    const float aspect = static_cast<float>(std::max(engine::Screen::Width(), 1)) /
                         static_cast<float>(std::max(engine::Screen::Height(), 1));
    if (aspect != _aspect) {
        _aspect = aspect;
        GetTransform().SetLocalScale(glm::vec3(ViewScaleFor(aspect)));
    }
    for (engine::Transform* t : std::vector<engine::Transform*>(GetTransform().Children())) {
        engine::GameObject& jellyfish = t->GetGameObject();
        engine::GameObject* body = BodyOf(jellyfish);
        if (!body) continue;
        auto* rest = jellyfish.GetComponent<BodyRestScale>();
        if (!rest) {
            rest = jellyfish.AddComponent<BodyRestScale>();
            rest->scale = body->GetTransform().LocalScale();
        }
        const float size = t->LocalScale().x;
        const float ratio = size > 0.0f ? DrawnScale(size) / size : 1.0f;
        body->GetTransform().SetLocalScale(rest->scale * ratio);
    }
}

}  // namespace Aquarium::Content
