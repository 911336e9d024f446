#pragma once
// The game's short effects, in stereo: a water drop with its ripples for a tap, a two-note chime
// for a purchase, a soft wooden click for buttons, a bloom of air and a chord when a screen opens,
// and a rising shimmer for a treasure box. Each starts and ends in silence, so it never clicks.
#include <string>
#include <vector>

namespace AudioGen {

class SoundEffect {
public:
    /// Names of every effect this generator knows.
    static std::vector<std::string> Names();
    /// Renders the named effect as interleaved stereo at sampleRate (unmastered); false for an
    /// unknown name.
    static bool Render(const std::string& name, int sampleRate, std::vector<float>& stereo);
    /// The loudness the effect is mastered to (LUFS): the click sits under the others.
    static double TargetLoudness(const std::string& name);
};

}  // namespace AudioGen
