#include "tools/audiogen/MusicTrack.h"

#include <cmath>
#include <cstdint>

namespace AudioGen {

namespace {

// How one track is made. Pitches are semitones above the root; a chord lasts barsPerChord bars.
struct Plan {
    const char* name;
    double bpm;
    int beatsPerBar;
    int bars;
    double rootHz;           // the key's root in the pad's octave
    std::vector<int> scale;  // pentatonic degrees, semitones
    std::vector<std::vector<int>> chords;
    int barsPerChord;
    Timbre lead;
    int stepsPerBeat;   // melody grid
    double noteChance;  // how busy the melody is
    double leadLength;  // beats a melody note rings
    double echoBeats;   // echo delay in beats
    double waves;       // level of the water sound
    std::uint64_t seed;
};

std::vector<Plan> Plans() {
    const std::vector<int> major = {0, 2, 4, 7, 9};
    const std::vector<int> minor = {0, 3, 5, 7, 10};
    return {
        // The default track: warm D major, unhurried arpeggios over I-vi-IV-V.
        {"Underwater_Audio",
         66,
         4,
         8,
         146.83,
         major,
         {{0, 4, 7, 11}, {-3, 0, 4, 7}, {-7, -3, 0, 4}, {-5, -1, 2, 7}},
         2,
         Timbre::Bell,
         2,
         0.45,
         3.0,
         1.5,
         0.030,
         0x0DE11E01},
        // Night on the reef: A minor, music-box notes that sparkle and fade.
        {"Moonlit_Reef",
         56,
         4,
         8,
         110.0,
         minor,
         {{0, 3, 7, 10}, {-4, 0, 3, 7}, {-7, -4, 0, 3}, {-2, 2, 5, 10}},
         2,
         Timbre::MusicBox,
         2,
         0.35,
         2.5,
         0.75,
         0.025,
         0x0DE11E02},
        // Deep water: low C, long drones, sparse soft notes and heavier swells.
        {"Deep_Current",
         48,
         4,
         8,
         65.41 * 2,
         minor,
         {{0, 7, 12, 15}, {-2, 5, 10, 14}, {-4, 3, 8, 12}, {-5, 2, 7, 10}},
         2,
         Timbre::Soft,
         1,
         0.40,
         3.5,
         2.0,
         0.050,
         0x0DE11E03},
        // A cradle song in F, three beats to the bar.
        {"Coral_Lullaby",
         84,
         3,
         12,
         174.61,
         major,
         {{0, 4, 7, 12}, {-7, -3, 0, 5}, {-5, -1, 2, 7}, {0, 4, 7, 9}},
         3,
         Timbre::Triangle,
         2,
         0.55,
         2.0,
         1.0,
         0.020,
         0x0DE11E04},
    };
}

double Pitch(double root, int semitones) { return root * std::pow(2.0, semitones / 12.0); }

LoopBuffer Compose(const Plan& plan, int sampleRate) {
    const double beat = 60.0 / plan.bpm;
    const double bar = beat * plan.beatsPerBar;
    LoopBuffer mix(sampleRate, bar * plan.bars, true);
    LoopBuffer pad(sampleRate, mix.Seconds(), true);
    LoopBuffer lead(sampleRate, mix.Seconds(), true);
    Rng rng(plan.seed);

    const double chordLength = bar * plan.barsPerChord;
    const int chordCount = plan.bars / plan.barsPerChord;
    for (int c = 0; c < chordCount; ++c) {
        const std::vector<int>& chord = plan.chords[size_t(c) % plan.chords.size()];
        const double start = c * chordLength;
        // Pad: each chord swells in early and fades under the next one; detuned pairs shimmer.
        for (int semis : chord)
            for (double detune : {0.9985, 1.0015})
                pad.AddTone({start - 1.0, chordLength + 2.5, Pitch(plan.rootHz, semis) * detune, 0.05, 1.8, 2.2, 0, 0,
                             Timbre::Soft});
        // Bass: the chord's lowest note an octave down, once per bar.
        for (int b = 0; b < plan.barsPerChord; ++b)
            pad.AddTone({start + b * bar, bar * 1.2, Pitch(plan.rootHz / 2, chord.front()), 0.12, 0.3, 1.0, 2.5, 0,
                         Timbre::Sine});
        // Melody: a gentle random walk over the scale, two octaves up, landing on the grid.
        const int steps = plan.barsPerChord * plan.beatsPerBar * plan.stepsPerBeat;
        int degree = rng.Below(int(plan.scale.size()));
        for (int s = 0; s < steps; ++s) {
            if (rng.Next() > plan.noteChance) continue;
            degree += rng.Below(5) - 2;
            degree = std::max(0, std::min(degree, int(plan.scale.size()) * 2 - 1));
            const int semis =
                12 + plan.scale[size_t(degree) % plan.scale.size()] + 12 * (degree / int(plan.scale.size()));
            const double at = start + s * beat / plan.stepsPerBeat;
            lead.AddTone({at, plan.leadLength * beat, Pitch(plan.rootHz, semis), 0.07 + 0.03 * rng.Next(), 0.008, 0.4,
                          plan.leadLength * beat * 0.35, 0, plan.lead});
        }
    }
    pad.LowPass(0.25);
    lead.Echo(plan.echoBeats * beat, 0.45, 0.6);
    mix.Mix(pad, 1.0);
    mix.Mix(lead, 1.0);
    mix.AddWaves(int(plan.bars / 2), plan.waves, 0.02, rng);
    mix.LowPass(0.6);  // rounds off the top end: underwater, nothing is bright
    mix.Normalize(0.5);
    return mix;
}

}  // namespace

std::vector<std::string> MusicTrack::Names() {
    std::vector<std::string> names;
    for (const Plan& p : Plans()) names.emplace_back(p.name);
    return names;
}

bool MusicTrack::Render(const std::string& name, int sampleRate, std::vector<float>& out) {
    for (const Plan& p : Plans())
        if (name == p.name) {
            out = Compose(p, sampleRate).Samples();
            return true;
        }
    return false;
}

}  // namespace AudioGen
