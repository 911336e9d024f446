#include "tools/audiogen/Instruments.h"

#include <cmath>

namespace AudioGen {

std::vector<Partial> PartialsOf(Instrument instrument, double ring) {
    std::vector<Partial> p;
    switch (instrument) {
        case Instrument::Bell:  // a small bell's inharmonic modes, the high ones dying first
            p = {{1.0, 1.0, 2.2}, {2.756, 0.45, 1.1}, {5.404, 0.22, 0.5}, {8.933, 0.1, 0.25}, {0.5, 0.12, 2.8}};
            break;
        case Instrument::Harp:  // a plucked string: harmonics slightly stretched, upper ones short
            for (int n = 1; n <= 7; ++n)
                p.push_back({n * (1.0 + 0.0004 * n * n), 1.0 / std::pow(n, 1.3), 1.6 / std::pow(n, 0.6)});
            break;
        case Instrument::MusicBox:  // a tine: strong fundamental, sparse bright overtones
            p = {{1.0, 1.0, 1.1}, {3.0, 0.12, 0.35}, {5.4, 0.15, 0.16}, {8.9, 0.05, 0.08}};
            break;
        case Instrument::Glass:  // a struck glass: pure and long, a faint shimmer above
            p = {{1.0, 1.0, 1.4}, {2.32, 0.3, 0.6}, {4.25, 0.15, 0.3}, {6.63, 0.08, 0.2}};
            break;
    }
    for (Partial& x : p) x.decay *= ring;
    return p;
}

}  // namespace AudioGen
