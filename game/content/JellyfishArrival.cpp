/*
 * Each late update compares the active children under the root with those of the previous pass,
 * queues the new ones and scales every queued one along an ease-out curve.
 */
#include "game/content/JellyfishArrival.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Motion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Aquarium::Content {

void JellyfishArrival::LateUpdate() {
    engine::GameObject* holder = root.Get();
    if (!holder) return;
    std::vector<engine::Ref<engine::GameObject>> shown;
    for (engine::Transform* child : holder->GetTransform().Children())
        if (child->GetGameObject().ActiveSelf()) shown.emplace_back(&child->GetGameObject());

    // The first pass with a live root only records who is shown, so the opening population never
    // counts as new.
    if (_primed) {
        for (const auto& now : shown) {
            const bool before =
                std::any_of(_shown.begin(), _shown.end(), [&](const auto& was) { return was.Get() == now.Get(); });
            // The target scale must be read here, before the loop below shrinks the newcomer.
            if (!before) _growing.push_back({now, now->GetTransform().LocalScale(), 0.0f});
        }
    }
    _primed = true;
    _shown = std::move(shown);

    const float seconds =
        engine::Motion::Reduced() ? std::min(Seconds, engine::Motion::ReducedMaxFadeSeconds) : Seconds;
    const float dt = engine::Time::DeltaTime();
    std::erase_if(_growing, [&](Growing& g) {
        engine::GameObject* jellyfish = g.jellyfish.Get();
        if (!jellyfish || !jellyfish->ActiveSelf()) return true;
        const float t = std::min(1.0f, g.elapsed / seconds);
        // Cubic ease-out: halfway, t = 0.5 gives 0.875, so the scale is 0.15 + 0.85 * 0.875, about
        // 0.89 of full.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        jellyfish->GetTransform().SetLocalScale(g.full * (StartShare + (1.0f - StartShare) * eased));
        // Time is added after scaling, so growth starts at exactly StartShare and the entry leaves
        // only once full scale is set.
        g.elapsed += dt;
        return t >= 1.0f;
    });
}

}  // namespace Aquarium::Content
