#pragma once
// How much the drawn scene moves on its own: 1 normally, less for a player who asked for reduced
// motion (or whose desktop asks for it). Code that animates on its own reads it where it computes
// the motion: drift speeds are multiplied by DriftScale(), camera sway and pulses by SwayScale()
// (0: they stop), fades last at most MaxFadeSeconds(). The setting belongs to the current runtime;
// without one, motion is full.
namespace engine {

class Motion {
public:
    /// Drift under reduced motion: slow, but still alive.
    static constexpr float ReducedDriftScale = 0.35f;
    /// The longest fade under reduced motion, in seconds.
    static constexpr float ReducedMaxFadeSeconds = 0.15f;

    [[nodiscard]] static bool Reduced();
    static void SetReduced(bool reduced);
    /// Factor on speeds of things drifting by themselves (jellyfish swimming, food sinking).
    [[nodiscard]] static float DriftScale() { return Reduced() ? ReducedDriftScale : 1.0f; }
    /// Factor on the amplitude of swaying and pulsing (camera sway, bell pulses, plant sway).
    [[nodiscard]] static float SwayScale() { return Reduced() ? 0.0f : 1.0f; }
    /// A fade's length: `seconds`, cut to ReducedMaxFadeSeconds under reduced motion.
    [[nodiscard]] static float FadeSeconds(float seconds);
};

}  // namespace engine
