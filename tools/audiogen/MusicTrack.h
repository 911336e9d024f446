#pragma once
// The game's music: relaxing aquarium pieces of two to three minutes in stereo. Each track is a
// plan (tempo, metre, key, chords, lead instrument and register, room) rendered by one composer: a
// breathing pad and a held or plucked bass under a lead that plays a motif and varies it phrase by
// phrase, harp arpeggios, high sparkles and water swells as the plan asks, all in a reverb. The
// plans differ enough that a player tells the tracks apart from a few seconds of each. The
// arrangement follows a slow intensity curve, so the piece rises and settles instead of repeating
// one texture; the track still loops without a seam.
#include <string>
#include <vector>

namespace AudioGen {

class MusicTrack {
public:
    /// Names of every track this generator knows.
    static std::vector<std::string> Names();
    /// Renders the named track as interleaved stereo at sampleRate (unmastered); false for an
    /// unknown name.
    static bool Render(const std::string& name, int sampleRate, std::vector<float>& stereo);
};

}  // namespace AudioGen
