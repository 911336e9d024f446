#include "game/content/TankFraming.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/content/TankContent.h"
#include "game/content/TankView.h"

namespace Aquarium::Content {
namespace {

// Jellyfish wander to points up to 4 units from the centre and start up to 5 from it (the start
// markers reach the return cube's faces); a bell whose centre is there spills past it. The cube's
// far corners (8.7 units out) are only passed through on the way back to the centre, and may
// leave the picture for a moment.
constexpr float SwimmingReach = 5.0f;
constexpr float BellMargin = 0.8f;
// The treasure box's fixed spot, with room for the whole chest (2.7 units wide) as it bobs.
constexpr glm::vec3 TreasureSpot{-15.8f, 17.82f, 16.32f};
constexpr float BoxMargin = 1.6f;
// The header covers the top of the screen: the box must show (and take taps) below it. On tall
// windows the UI is scaled with the width; on wide ones the header takes about a quarter of the
// height, more the wider the window (26 % at 16:9, 30 % at 2400x1000).
constexpr float HeaderShareOfWidth = 0.265f;
float HeaderShare(float aspect) {
    if (aspect < 1.0f) return HeaderShareOfWidth * aspect;
    return std::max(HeaderShareOfWidth, 0.267f + 0.07f * (aspect - 16.0f / 9.0f));
}
// The footer's buttons and the advert strip along the bottom of the picture.
constexpr float FooterShare = 0.08f;
// The sand in front of the tank stays in the picture, so the floor and its pools of light show.
constexpr glm::vec3 FrontSand{0.0f, SandLevel, 4.0f};
// A little air between the outermost point and the window's edge.
constexpr float EdgeAir = 1.04f;
// Wider than this the picture bends visibly at its edges; a window too thin or too wide for the
// tank to fit within them gets the widest view that fits at all.
constexpr float MaxVerticalFov = 65.0f, MaxHorizontalFov = 85.0f;
constexpr float LastResortVerticalFov = 90.0f, LastResortHorizontalFov = 130.0f;

// The searched camera places: distance in front of the centre, height, side step, upward tilt.
constexpr float NearestDistance = 16.0f, FarthestDistance = 34.0f, DistanceStep = 1.0f;
constexpr float LowestHeight = -8.0f, HighestHeight = 5.0f, HeightStep = 0.25f;
// Centred first: of places that show the tank equally large, the first one found is kept.
constexpr float SideSteps[] = {0.0f, -1.5f, -3.0f};
constexpr float MaxPitch = 20.0f, PitchStep = 1.0f;

// Fog begins behind the farthest jellyfish and is nearly whole a little beyond the skyline, so
// the backdrop melts into the water while every jellyfish stays clear.
constexpr float FogClearBehindCentre = 7.0f;
constexpr float SkylineDepth = 31.0f, FogBeyondSkyline = 12.0f;

struct Extent {
    glm::quat toCamera;
    glm::vec3 camera;
    float y = 0.0f, x = 0.0f;  // the largest |y| / depth and |x| / depth seen from the camera
    bool behind = false;
    // `usable` is the share of the half height above the centre that the point may use.
    void Add(const glm::vec3& world, float margin, float usableAbove = 1.0f) {
        const glm::vec3 rel = toCamera * (world - camera);
        if (rel.z < 0.5f) {
            behind = true;
            return;
        }
        const float usable = rel.y > 0.0f ? usableAbove : 1.0f;
        y = std::max(y, (std::abs(rel.y) + margin) / rel.z / usable);
        x = std::max(x, (std::abs(rel.x) + margin) / rel.z);
    }
};

glm::quat Tilt(float pitch) { return engine::Mathf::Euler({-pitch, 0.0f, 0.0f}); }

// The points that must show: the jellyfish's reach in 26 directions, the treasure box, the front sand.
struct FramedPoint {
    glm::vec3 world;
    float margin;
    bool belowHeader;  // only the part of the picture under the header counts above the centre
};
std::vector<FramedPoint> FramedPoints() {
    // The box and the sand bound the view most often: tried first, so most places are refused early.
    std::vector<FramedPoint> points{{TreasureSpot, BoxMargin, true}, {FrontSand, 0.0f, false}};
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if (x != 0 || y != 0 || z != 0)
                    points.push_back({glm::normalize(glm::vec3(x, y, z)) * SwimmingReach, BellMargin, false});
    return points;
}

// The tangent of the half vertical field of view that holds the tank from this place, or a huge
// value where nothing fits or where it would exceed `refuseAbove` (the place then cannot win).
// The largest extents do not depend on the order the points are added in, so stopping early
// changes no result.
float TanHalfFor(const std::vector<FramedPoint>& points, const glm::quat& toCamera, const glm::vec3& camera,
                 float aspect, float maxVertical, float maxHorizontal, float refuseAbove) {
    Extent e{toCamera, camera};
    const float usableAbove = 1.0f - 2.0f * HeaderShare(aspect);
    for (const FramedPoint& p : points) {
        e.Add(p.world, p.margin, p.belowHeader ? usableAbove : 1.0f);
        if (e.behind || EdgeAir * std::max(e.y, e.x / aspect) > refuseAbove) return 1e9f;
    }
    const float tanHalf = EdgeAir * std::max(e.y, e.x / aspect);
    const float vertical = 2.0f * std::atan(tanHalf) * engine::Mathf::Rad2Deg;
    const float horizontal = 2.0f * std::atan(tanHalf * aspect) * engine::Mathf::Rad2Deg;
    return vertical > maxVertical || horizontal > maxHorizontal ? 1e9f : tanHalf;
}

}  // namespace

glm::vec3 TankFraming::Fit::CameraPosition() const {
    return pivot - glm::vec3(0.0f, 0.0f, CameraOrbitDistance * pivotScale);
}

float TankFraming::Fit::UnitShare() const {
    const float tanHalf = std::tan(0.5f * fieldOfView * engine::Mathf::Deg2Rad);
    return 1.0f / (2.0f * glm::length(CameraPosition()) * tanHalf);
}

TankFraming::Fit::Area TankFraming::Fit::OpenWaterAt(float z) const {
    const glm::vec3 camera = CameraPosition();
    const glm::quat tilt = Tilt(pitch);
    const float tanHalf = std::tan(0.5f * fieldOfView * engine::Mathf::Deg2Rad);
    // Where the ray through the picture point (u, v), each -1..1, meets the plane.
    const auto on = [&](float u, float v) {
        const glm::vec3 dir = tilt * glm::vec3(u * tanHalf * aspect, v * tanHalf, 1.0f);
        return camera + dir * ((z - camera.z) / std::max(dir.z, 1e-3f));
    };
    const float top = 1.0f - 2.0f * HeaderShare(aspect), bottom = -1.0f + 2.0f * FooterShare;
    Area a;
    a.low = {on(-1.0f, 0.5f * (top + bottom)).x, on(0.0f, bottom).y};
    a.high = {on(1.0f, 0.5f * (top + bottom)).x, on(0.0f, top).y};
    return a;
}

TankFraming::Fit TankFraming::FitFor(float aspect) {
    aspect = std::max(aspect, 0.01f);
    // Main loop only: the game asks on resizes, twice in a row (the rig and the drawn size).
    static float lastAspect = 0.0f;
    static Fit last;
    if (aspect == lastAspect) return last;
    // How large the tank shows: the share of the picture's shorter side that a unit at the centre's
    // distance takes. Of places that show it nearly as large, the least tilted one is taken.
    struct Candidate {
        float size = 0.0f, pitch = 0.0f, tanHalf = 1.0f;
        glm::vec3 camera{0.0f};
    };
    static const std::vector<FramedPoint> points = FramedPoints();
    auto search = [aspect](float maxVertical, float maxHorizontal) {
        Candidate best;
        for (float pitch = 0.0f; pitch <= MaxPitch; pitch += PitchStep) {
            const glm::quat toCamera = glm::inverse(Tilt(pitch));
            for (float d = NearestDistance; d <= FarthestDistance; d += DistanceStep)
                for (float y = LowestHeight; y <= HighestHeight; y += HeightStep)
                    for (float x : SideSteps) {
                        const glm::vec3 camera{x, y, -d};
                        // A place wins only by showing the tank 2 % larger than the best so far: a view
                        // needing a wider angle than that allows is refused before all points are seen
                        // (with a little slack, so rounding never refuses one that would win).
                        const float refuseAbove =
                            best.size > 0.0f
                                ? 1.001f / (glm::length(camera) * std::max(1.0f, aspect) * best.size * 1.02f)
                                : 1e8f;
                        const float tanHalf =
                            TanHalfFor(points, toCamera, camera, aspect, maxVertical, maxHorizontal, refuseAbove);
                        if (tanHalf >= 1e8f) continue;
                        const float size = 1.0f / (glm::length(camera) * tanHalf * std::max(1.0f, aspect));
                        if (size > best.size * 1.02f) best = {size, pitch, tanHalf, camera};
                    }
        }
        return best;
    };
    Candidate best = search(MaxVerticalFov, MaxHorizontalFov);
    if (best.size <= 0.0f) best = search(LastResortVerticalFov, LastResortHorizontalFov);
    Fit fit;
    fit.aspect = aspect;
    if (best.size <= 0.0f) {
        // Nothing fits even so (a sliver of a window): the widest view from the middle.
        fit.pivot = {-1.5f, 0.0f, 0.0f};
        fit.fieldOfView = LastResortVerticalFov;
        return fit;
    }
    fit.pivotScale = -best.camera.z / CameraOrbitDistance;
    fit.pivot = {best.camera.x, best.camera.y, 0.0f};
    fit.pitch = best.pitch;
    fit.fieldOfView = 2.0f * std::atan(best.tanHalf) * engine::Mathf::Rad2Deg;
    lastAspect = aspect;
    last = fit;
    return fit;
}

void TankFraming::Place() {
    const float aspect = static_cast<float>(std::max(engine::Screen::Width(), 1)) /
                         static_cast<float>(std::max(engine::Screen::Height(), 1));
    if (aspect == _aspect) return;
    _aspect = aspect;
    const Fit fit = FitFor(aspect);
    if (auto* camera = GetGameObject().GetComponent<engine::Camera>()) camera->SetFieldOfView(fit.fieldOfView);
    GetTransform().SetLocalRotation(Tilt(fit.pitch));
    if (engine::Transform* pivot = GetTransform().Parent()) {
        pivot->SetPosition(fit.pivot);
        pivot->SetLocalScale(glm::vec3(fit.pivotScale));
    }
    // The fog's colour is the background's (BackgroundMood); its distances follow the camera's.
    engine::FogSettings fog = engine::RenderSettings::Fog();
    const glm::vec3 camera = fit.CameraPosition();
    fog.start = glm::length(camera) + FogClearBehindCentre;
    fog.end = SkylineDepth - camera.z + FogBeyondSkyline;
    engine::RenderSettings::SetFog(fog);
}

}  // namespace Aquarium::Content
