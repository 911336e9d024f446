#pragma once
// The partial recipes of the struck and plucked instruments the music and effects share.
#include <vector>

#include "tools/audiogen/StereoBuffer.h"

namespace AudioGen {

enum class Instrument { Bell, Harp, MusicBox, Glass };

/// The partials of an instrument; `ring` scales every decay (longer or shorter notes).
std::vector<Partial> PartialsOf(Instrument instrument, double ring = 1.0);

}  // namespace AudioGen
