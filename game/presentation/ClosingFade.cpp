/*
 * Runs a closing fade as a small state machine around `_closing`. Begin raises the flag, Update
 * lowers the alpha frame by frame while it is set, and either the end of the fade or Cancel lowers
 * it after Restore has undone the changes to the group. CloseScreen and ShowScreen are the entry
 * points for callers that do not know whether a screen has a fade.
 */
#include "game/presentation/ClosingFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Motion.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Aquarium::Presentation {

void ClosingFade::Begin() {
    // The fade advances only in Update, so an object that is not active and enabled is closed
    // directly.
    if (!IsActiveAndEnabled()) {
        GetGameObject().SetActive(false);
        return;
    }
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    _closing = true;
}

void ClosingFade::Cancel() {
    if (!_closing) return;
    Restore();
    _closing = false;
}

void ClosingFade::Update() {
    if (!_closing) return;
    auto* group = GetComponent<engine::CanvasGroup>();
    const float length = engine::Motion::FadeSeconds(seconds);
    // A length of 0 gives a step of 1, so the fade ends in this Update. With a length of 0.15 s, a
    // 0.03 s frame takes off 0.2.
    const float step = length > 0.0f ? engine::Time::DeltaTime() / length : 1.0f;
    if (group) group->SetAlpha(std::max(0.0f, group->Alpha() - step));
    if (group && group->Alpha() > 0.0f) return;
    // Shown whole again the next time it opens (an opening fade starts from clear by itself).
    Restore();
    _closing = false;
    GetGameObject().SetActive(false);
}

void ClosingFade::Restore() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(1.0f);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void CloseScreen(engine::GameObject& screen) {
    if (auto* fade = screen.GetComponent<ClosingFade>())
        fade->Begin();
    else
        screen.SetActive(false);
}

void ShowScreen(engine::GameObject& screen) {
    // Cancel comes first so that a screen caught half faded is opaque and touchable again; without
    // a fade under way it changes nothing.
    if (auto* fade = screen.GetComponent<ClosingFade>()) fade->Cancel();
    screen.SetActive(true);
}

}  // namespace Aquarium::Presentation
