#pragma once
// Brings a finished sound to its target loudness with its true peaks under a ceiling: a gain to
// the target, then a look-ahead peak limiter where the gain alone would pass the ceiling, measured
// again and corrected a few times (limiting lowers the loudness a little).
#include <vector>

namespace AudioGen {

struct MasteringResult {
    double lufs = 0.0;        // integrated loudness reached
    double truePeakDb = 0.0;  // true peak reached, dBTP
};

class Mastering {
public:
    /// Masters interleaved stereo in place.
    static MasteringResult Master(std::vector<float>& stereo, int sampleRate, double targetLufs, double ceilingDbtp);
    /// Limits interleaved stereo in place so no sample exceeds ceiling (linear): the gain falls
    /// over a millisecond before a peak and recovers over about 80 ms after it.
    static void Limit(std::vector<float>& stereo, int sampleRate, float ceiling);
};

}  // namespace AudioGen
