#pragma once
// The review prompt of the maker's shared module: counts launches under "LaunchCountForReview" and,
// on every ShowReviewLaunchCount-th launch, shows a dialog that asks for a store review. Any answer
// of the dialog ("ReviewCompletedKey" = 1) ends the prompts for good; closing the app with the
// dialog up does not, so the prompt comes back on the next due launch.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Preferences;
}
namespace VelmarFramework {

class AndroidReviewDialogPresenter;

class Review : public engine::Component {
public:
    static constexpr const char* key = "LaunchCountForReview";
    static constexpr const char* ReviewCompletedKey = "ReviewCompletedKey";

    // Settings, set in the scene.
    std::string iosURL;
    std::string androidURL;
    /// The prompt interval in launches; a positive number.
    std::int32_t ShowReviewLaunchCount = 4;
    /// The dialog; without it no prompt is shown.
    engine::Ref<AndroidReviewDialogPresenter> _androidReviewDialogPresenter;

protected:
    void Inject(engine::Container& container) override;
    /// Counts this launch (1 on the first) and flushes the store at once, before any Start asks.
    void Awake() override;

public:
    /// Whether a prompt is due on this launch: the count is a multiple of the interval and no
    /// answer was given yet.
    [[nodiscard]] bool ShouldRequest();
    /// Shows the dialog with the store link, if one is configured.
    void Request();
    /// Marks the prompts as completed.
    void DoneReview();
    /// The stored launch count, 0 when absent.
    [[nodiscard]] std::int32_t GetLaunchCount();
    /// The completed mark is present and greater than 0.
    [[nodiscard]] bool IsReviewCompleted();

    /// The store the counts live in (tests and direct wiring).
    void SetPreferences(engine::Preferences& preferences) { _preferences = &preferences; }

private:
    engine::Preferences* _preferences = nullptr;
};

}  // namespace VelmarFramework
