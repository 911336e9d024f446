#pragma once
// The game's short effects: a bubble for a tap, a chime for a purchase, a click for buttons, a soft
// swell for a dialog opening and a sparkle for a treasure box. Each is a few enveloped tones
// that start and end in silence, so they never click.
#include <string>
#include <vector>

namespace AudioGen {

class SoundEffect {
public:
    /// Names of every effect this generator knows.
    static std::vector<std::string> Names();
    /// Renders the named effect at sampleRate; false for an unknown name.
    static bool Render(const std::string& name, int sampleRate, std::vector<float>& out);
};

}  // namespace AudioGen
