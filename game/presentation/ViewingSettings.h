#pragma once
// The settings for a tank left on, beside the volumes in the preferences: the sleep timer's
// minutes and reduced motion. Reduced motion is the player's choice when they made one, else the
// desktop's own hint (read at start); engine::Motion carries the result to the animations.
// One per runtime: Runtime::Current().Service<ViewingSettings>().
#include <array>
#include <optional>

namespace engine {
class Preferences;
}

namespace Aquarium::Presentation {

class ViewingSettings {
public:
    static constexpr const char* SleepTimerKey = "SleepTimerMinutes";
    static constexpr const char* ReducedMotionKey = "ReducedMotion";
    /// The sleep timer's choices in minutes; 0 is off.
    static constexpr std::array<int, 5> SleepChoices = {0, 15, 30, 60, 90};
    /// The choice after `minutes`, wrapping to off (the settings row steps through them).
    [[nodiscard]] static int NextSleepChoice(int minutes);

    /// Reads both from the preferences (absent: timer off, reduced motion as the desktop says).
    void Load(engine::Preferences& prefs);

    [[nodiscard]] int SleepMinutes() const { return _sleepMinutes; }
    /// Stores a choice of the timer (a value that is not a choice turns it off).
    void SetSleepMinutes(int minutes, engine::Preferences* prefs);

    [[nodiscard]] bool ReducedMotion() const { return _reducedMotion.value_or(_desktopReduced); }
    /// The player's choice, stored; engine::Motion follows.
    void SetReducedMotion(bool reduced, engine::Preferences* prefs);
    /// The desktop's hint, for when the player made no choice; engine::Motion follows.
    void SetDesktopHint(bool reduced);

private:
    void Apply() const;

    int _sleepMinutes = 0;
    std::optional<bool> _reducedMotion;
    bool _desktopReduced = false;
};

}  // namespace Aquarium::Presentation
