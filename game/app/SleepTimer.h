#pragma once
// The sleep timer of the settings: after its minutes without the player touching anything, the
// music fades out over FadeSeconds and the screen dims to the tank alone (appreciation mode).
// Any press or key brings the sound back at once and starts the minutes again. Off by default.
namespace Aquarium::App {

class SleepTimer {
public:
    static constexpr float FadeSeconds = 30.0f;

    /// Minutes until the fade starts (0: off); a new value starts the count again.
    void SetMinutes(int minutes);
    [[nodiscard]] int Minutes() const { return _minutes; }

    struct Step {
        float fade = 1.0f;    // level factor for the music, 0..1
        bool dimNow = false;  // true once, when the fade begins: go to appreciation mode
    };
    /// Advances by `dt` seconds of play; `activity` when the player pressed or typed this frame.
    Step Update(float dt, bool activity);

    [[nodiscard]] bool Asleep() const { return _minutes > 0 && _elapsed >= Seconds(); }

private:
    [[nodiscard]] float Seconds() const { return static_cast<float>(_minutes) * 60.0f; }

    int _minutes = 0;
    float _elapsed = 0.0f;  // seconds since the last activity
    bool _dimmed = false;
};

}  // namespace Aquarium::App
