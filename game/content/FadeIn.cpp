/*
 * Fades by adding to the group's own alpha each frame, so that alpha is the only record of
 * progress, while _fading ends the writes.
 */
#include "game/content/FadeIn.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Motion.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Aquarium::Content {

void FadeIn::OnEnable() {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    _fading = true;
}

void FadeIn::Update() {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!_fading || !group) return;
    // A screen that stopped taking touches is closing: its closing fade owns the opacity now.
    if (!group->BlocksRaycasts()) {
        _fading = false;
        return;
    }
    const float length = engine::Motion::FadeSeconds(seconds);
    // With a length of 0.15, a frame of 0.03 s adds 0.2; a length of zero skips the division and
    // turns opaque at once.
    group->SetAlpha(length > 0.0f ? std::min(1.0f, group->Alpha() + engine::Time::DeltaTime() / length) : 1.0f);
    _fading = group->Alpha() < 1.0f;
}

}  // namespace Aquarium::Content
