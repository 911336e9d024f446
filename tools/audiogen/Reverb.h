#pragma once
// A Schroeder-style stereo reverb: eight damped feedback combs in parallel and four all-passes in
// series per side, the right side's delays a little longer than the left's so the tail is wide.
// On a looping buffer the reverb first hears the buffer's last seconds, so the tail that rings
// over the loop point is already there at the start: the track still joins without a seam.
#include "tools/audiogen/StereoBuffer.h"

namespace AudioGen {

struct ReverbSettings {
    double room = 0.8;       // 0..1: longer tail
    double damping = 0.4;    // 0..1: darker tail
    double wet = 0.3;        // level of the reverb added to the dry sound
    double width = 1.0;      // 0 mono .. 1 full stereo
    double preDelay = 0.02;  // seconds before the tail starts
};

class Reverb {
public:
    /// Adds the reverb of buffer to itself.
    static void Apply(StereoBuffer& buffer, const ReverbSettings& settings);
};

}  // namespace AudioGen
