/*
 * Casts rays by testing each registered collider in turn and sorting the hits by distance. Raycast
 * takes the first of that full list, so it costs as much as RaycastAll.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            unsigned layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    PhysicsWorld* world = PhysicsWorld::Existing();
    float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length is rejected too.
    if (!world || !(len > 1e-12f)) return hits;
    // Normalised so that distances are in world units, whatever the length passed in.
    glm::vec3 dir = direction / len;
    for (Collider* c : world->Colliders()) {
        GameObject& go = c->GetGameObject();
        if (!hitTriggers && c->IsTrigger()) continue;
        int layer = go.Layer();
        // Layer 3 needs mask bit 8. Layers outside 0 to 31 have no bit and skip this filter.
        if (layer >= 0 && layer < 32 && !(layerMask & (1u << layer))) continue;
        auto t = c->IntersectRay(origin, dir);
        if (!t || *t > maxDistance) continue;
        glm::vec3 point = origin + dir * *t;
        // A ray starting inside has no entry face, so the normal points back along it.
        glm::vec3 normal = *t == 0.0f ? -dir : c->SurfaceNormal(point);
        hits.push_back({c, &go, point, normal, *t});
    }
    // Equal distances keep the order of the world's collider list.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           unsigned layerMask, bool hitTriggers) {
    auto hits = RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

}  // namespace engine
