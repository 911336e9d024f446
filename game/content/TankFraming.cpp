#include "game/content/TankFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/content/TankView.h"

namespace Aquarium::Content {
namespace {

// The return cube reaches 5 units from the centre; a bell whose centre is there spills past it.
constexpr float CubeHalf = 5.0f;
constexpr float BellMargin = 0.8f;
// The treasure box's fixed spot, with room for most of the box.
constexpr glm::vec3 TreasureSpot{-15.8f, 17.82f, 16.32f};
constexpr float BoxMargin = 0.6f;
// The header covers the top of the screen: the box must show (and take taps) below it.
constexpr float HeaderShare = 0.15f;
// A little air between the outermost point and the window's edge.
constexpr float EdgeAir = 1.04f;

struct Extent {
    float x = 0.0f, y = 0.0f;  // the largest |x| / depth and |y| / depth seen from the camera
    // `usable` is the share of the half height from the centre that the point may use.
    void Add(const glm::vec3& rel, float margin, float usable = 1.0f) {
        x = std::max(x, (std::abs(rel.x) + margin) / rel.z);
        y = std::max(y, (std::abs(rel.y) + margin) / rel.z / usable);
    }
};

// What the camera must hold with its pivot at this height.
Extent TankExtent(float pivotHeight) {
    glm::vec3 camera = CameraRestingPosition();
    camera.y = pivotHeight;
    Extent e;
    for (int i = 0; i < 8; ++i)
        e.Add(
            glm::vec3((i & 1) ? CubeHalf : -CubeHalf, (i & 2) ? CubeHalf : -CubeHalf, (i & 4) ? CubeHalf : -CubeHalf) -
                camera,
            BellMargin);
    const glm::vec3 box = TreasureSpot - camera;
    e.Add(box, BoxMargin, box.y > 0.0f ? 1.0f - 2.0f * HeaderShare : 1.0f);
    return e;
}

float TanHalfFor(const Extent& e, float aspect) { return EdgeAir * std::max(e.y, e.x / std::max(aspect, 0.01f)); }

}  // namespace

TankFraming::Fit TankFraming::FitFor(float aspect) {
    // The pivot height that lets the narrowest view hold everything; where the window is tall enough
    // that the height hardly matters, the lowest such pivot, which lifts the tank into the upper half
    // of the screen (the sand fills the foot of it).
    constexpr float Lowest = -3.0f, Highest = 4.0f, Step = 0.05f;
    float best = 1e9f;
    for (float y = Lowest; y <= Highest; y += Step) best = std::min(best, TanHalfFor(TankExtent(y), aspect));
    Fit fit{};
    for (float y = Lowest; y <= Highest; y += Step) {
        const float tanHalf = TanHalfFor(TankExtent(y), aspect);
        if (tanHalf <= best * 1.02f) {
            fit.pivotHeight = y;
            fit.fieldOfView = 2.0f * std::atan(tanHalf) * engine::Mathf::Rad2Deg;
            break;
        }
    }
    return fit;
}

float TankFraming::FieldOfViewFor(float aspect) { return FitFor(aspect).fieldOfView; }

void TankFraming::Update() {
    const float aspect = static_cast<float>(std::max(engine::Screen::Width(), 1)) /
                         static_cast<float>(std::max(engine::Screen::Height(), 1));
    if (aspect == _aspect) return;
    _aspect = aspect;
    const Fit fit = FitFor(aspect);
    if (auto* camera = GetGameObject().GetComponent<engine::Camera>()) camera->SetFieldOfView(fit.fieldOfView);
    if (engine::Transform* pivot = GetTransform().Parent()) {
        glm::vec3 p = pivot->Position();
        p.y = fit.pivotHeight;
        pivot->SetPosition(p);
    }
}

}  // namespace Aquarium::Content
