#pragma once
// The game's music: calm loops built from a slow pad, a soft bass, a pentatonic melody with an
// echo and the hush of moving water. Each track is a plan (tempo, key, chords, timbre) rendered by
// one composer, so the tracks differ in mood but share the same seamless-loop construction.
#include <string>
#include <vector>

#include "tools/audiogen/LoopBuffer.h"

namespace AudioGen {

class MusicTrack {
public:
    /// Names of every track this generator knows.
    static std::vector<std::string> Names();
    /// Renders the named track at sampleRate; false for an unknown name.
    static bool Render(const std::string& name, int sampleRate, std::vector<float>& out);
};

}  // namespace AudioGen
