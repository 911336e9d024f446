#pragma once
// The review prompt without a dialog: counts launches under "LaunchCountForReview" (0 on the
// first) and, on the one launch whose count equals ShowReviewLaunchCount, opens the store page.
// It shares the count with VelmarFramework::Review: a scene holding both counts twice a launch.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Preferences;
}

namespace Velmar {

class Review : public engine::Component {
public:
    static constexpr const char* key = "LaunchCountForReview";

    // Settings, set in the scene.
    std::string iosURL;
    std::string androidURL;
    std::int32_t ShowReviewLaunchCount = 4;

protected:
    void Inject(engine::Container& container) override;
    /// Counts this launch (stored without an explicit flush).
    void Start() override;

public:
    /// Opens androidURL when the stored count equals ShowReviewLaunchCount exactly.
    void Request();
    /// The stored launch count, 0 when absent.
    [[nodiscard]] std::int32_t GetLaunchCount();

    void SetPreferences(engine::Preferences& preferences) { _preferences = &preferences; }

private:
    engine::Preferences* _preferences = nullptr;
};

}  // namespace Velmar
