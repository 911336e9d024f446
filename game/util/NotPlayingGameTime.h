#pragma once
// Notes, in the preferences store, the local wall-clock moment the player leaves the game (pause
// and quit), and tells on the next start how many seconds have passed since.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Preferences;
}

namespace Aquarium::Framework {

class NotPlayingGameTime : public engine::Component {
public:
    /// Key of the preferences record that holds the leave time.
    static inline const std::string ResumeKey = "NotPlayingGameTime";

protected:
    void Inject(engine::Container& container) override;

public:
    void SetPreferences(engine::Preferences& preferences) { _preferences = &preferences; }

    /// Seconds between the stored leave time and now (local wall clock; not clamped, may be negative).
    /// A missing record counts as 0, i.e. an absence since 1970.
    std::int64_t getResumeTime();

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void saveTime();

    engine::Preferences* _preferences = nullptr;
};

}  // namespace Aquarium::Framework
