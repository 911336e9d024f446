/*
 * Keeps a launch count and a completed mark in the preferences and derives from them whether a
 * review prompt is due. Awake has to raise the count before ShouldRequest reads it, or the answer
 * is that of the previous launch. DoneReview sets the mark that stops later prompts.
 */
#include "game/framework/Review.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/storage/Preferences.h"
#include "game/framework/AndroidReviewDialogPresenter.h"

namespace VelmarFramework {

void Review::Inject(engine::Container& container) {
    // A store given earlier through SetPreferences is kept.
    if (!_preferences) _preferences = container.TryResolve<engine::Preferences>();
}

void Review::Awake() {
    if (!_preferences) {
        engine::Log::Error("Review: no preferences store; bind engine::Preferences in the project container");
        return;
    }
    const std::int32_t count = _preferences->HasKey(key) ? _preferences->GetInt(key, 0) + 1 : 1;
    _preferences->SetInt(key, count);
    _preferences->Flush();
}

bool Review::ShouldRequest() {
    // A non-positive interval is a broken setting: never due rather than a division by zero.
    if (ShowReviewLaunchCount <= 0) return false;
    // With an interval of 4, counts 4, 8 and 12 are due; 5 leaves a remainder of 1 and is not.
    return GetLaunchCount() % ShowReviewLaunchCount == 0 && !IsReviewCompleted();
}

void Review::Request() {
    AndroidReviewDialogPresenter* dialog = _androidReviewDialogPresenter.Get();
    if (!dialog) return;
    dialog->GetGameObject().SetActive(true);
    dialog->Show(androidURL, *this);
}

void Review::DoneReview() {
    if (!_preferences) return;
    _preferences->SetInt(ReviewCompletedKey, 1);
    _preferences->Flush();
}

std::int32_t Review::GetLaunchCount() { return _preferences ? _preferences->GetInt(key, 0) : 0; }

bool Review::IsReviewCompleted() { return _preferences && _preferences->GetInt(ReviewCompletedKey, 0) > 0; }

}  // namespace VelmarFramework
