#include "tools/audiogen/MusicTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/audiogen/Instruments.h"
#include "tools/audiogen/Reverb.h"
#include "tools/audiogen/StereoBuffer.h"

namespace AudioGen {
namespace {

constexpr double Pi = 3.14159265358979323846;

// How the low end moves: a held note under each chord, or a low pluck on the bar's first beat.
enum class BassStyle { Held, Plucked };

// How one track is made. Pitches are semitones above the root; a chord lasts barsPerChord bars
// and the progression is played `cycles` times, each time arranged anew. The four plans differ
// in key, tempo, metre, lead instrument and register, so that each track is told apart at once.
struct Plan {
    const char* name;
    double bpm;
    int beatsPerBar;
    int cycles;
    double rootHz;  // the pad's root
    std::vector<int> scale;
    std::vector<std::vector<int>> chords;
    int barsPerChord;
    Instrument lead;
    bool leadHeld;      // the lead sings held notes (a soft flute-like voice) instead of striking
    double leadOctave;  // the lead's register, as a multiple of the root
    double busy;        // chance of each motif note being played
    double padLevel;    // 0 leaves the pad out
    double padFloorHz;  // pad notes are raised by octaves until they reach this
    BassStyle bassStyle;
    double bass;            // level of the low end
    double arpeggioFrom;    // the intensity from which harp arpeggios join (above 1: never)
    double arpeggioOctave;  // their register, as a multiple of the root
    double sparkles;        // chance per phrase of a high sparkle
    double swellHz;         // the lowest centre of the water swells
    ReverbSettings reverb;
    std::uint64_t seed;
};

const std::vector<int> Major = {0, 2, 4, 7, 9};
const std::vector<int> Minor = {0, 3, 5, 7, 10};

std::vector<Plan> Plans() {
    return {
        // The default track: warm D major at a slow walk, a bell motif over I-vi-IV-V-iii-IV.
        {"Underwater_Audio",
         64,
         4,
         3,
         146.83,
         Major,
         {{0, 4, 7, 11}, {-3, 0, 4, 7}, {-7, -3, 0, 4}, {-5, -1, 2, 7}, {-8, -5, -1, 4}, {-7, -3, 0, 2}},
         2,
         Instrument::Bell,
         false,
         4.0,
         0.8,
         1.0,
         190.0,
         BassStyle::Held,
         0.5,
         0.55,
         1.0,
         0.5,
         250.0,
         {0.82, 0.45, 0.32, 1.0, 0.025},
         0x0DE11E01},
        // Night on the reef: a quick G-sharp minor waltz, a music box high above a thin pad and
        // plucked low notes, its arpeggios running the whole way.
        {"Moonlit_Reef",
         92,
         3,
         3,
         207.65,
         Minor,
         {{0, 3, 7, 10},
          {-4, 0, 3, 7},
          {-7, -4, 0, 3},
          {-2, 2, 5, 10},
          {-5, -2, 2, 7},
          {-9, -5, -2, 3},
          {-4, 0, 3, 10}},
         4,
         Instrument::MusicBox,
         false,
         4.0,
         0.9,
         0.45,
         420.0,
         BassStyle::Plucked,
         0.5,
         0.0,
         4.0,
         0.7,
         900.0,
         {0.78, 0.3, 0.3, 1.0, 0.02},
         0x0DE11E02},
        // Deep water: F minor, very slow, low glass notes over dark drones, a deep bass and
        // heavy swells; nothing bright.
        {"Deep_Current",
         46,
         4,
         3,
         87.31,
         Minor,
         {{0, 7, 12, 15}, {-2, 5, 10, 14}, {-4, 3, 8, 12}, {-5, 2, 7, 10}, {-7, 0, 5, 8}},
         2,
         Instrument::Glass,
         false,
         2.0,
         0.55,
         1.3,
         130.0,
         BassStyle::Held,
         0.45,
         2.0,
         1.0,
         0.0,
         120.0,
         {0.92, 0.7, 0.42, 1.0, 0.04},
         0x0DE11E03},
        // A lullaby: F major, rocking in three, a soft held voice singing over harp arpeggios.
        {"Coral_Lullaby",
         76,
         3,
         4,
         174.61,
         Major,
         {{0, 4, 7, 12},
          {-5, -1, 2, 7},
          {-3, 0, 4, 9},
          {-7, -3, 0, 5},
          {0, 4, 7, 9},
          {-5, 0, 2, 7},
          {-7, -3, 2, 5},
          {-5, -1, 2, 5}},
         2,
         Instrument::Harp,
         true,
         2.0,
         0.85,
         0.6,
         170.0,
         BassStyle::Plucked,
         0.45,
         0.0,
         1.0,
         0.15,
         300.0,
         {0.8, 0.5, 0.28, 1.0, 0.02},
         0x0DE11E04},
    };
}

double Hz(double root, double semitones) { return root * std::pow(2.0, semitones / 12.0); }

// A degree of the scale (any integer) as semitones above the root.
int Degree(const std::vector<int>& scale, int d) {
    const int n = int(scale.size());
    const int octave = d >= 0 ? d / n : -((-d + n - 1) / n);
    return scale[size_t(d - octave * n)] + 12 * octave;
}

// The scale degree nearest to a semitone value.
int NearestDegree(const std::vector<int>& scale, int semitones) {
    int best = 0, bestDist = 1000;
    for (int d = -12; d <= 12; ++d) {
        const int dist = std::abs(Degree(scale, d) - semitones);
        if (dist < bestDist) best = d, bestDist = dist;
    }
    return best;
}

// One note of a motif: when (in beats from the phrase start), which degree step, how long it rings.
struct MotifNote {
    double beat;
    int step;
    double ring;
};

// A motif of a few notes over `beats`, moving mostly by step, ending on a longer note.
std::vector<MotifNote> MakeMotif(Rng& rng, int beats) {
    std::vector<MotifNote> m;
    int step = 0;
    for (double b = 0; b < beats - 1; b += (rng.Next() < 0.6 ? 1.0 : 0.5) * (rng.Next() < 0.3 ? 2.0 : 1.0)) {
        m.push_back({b, step, 1.0});
        step += rng.Below(3) - 1 + (rng.Next() < 0.2 ? (rng.Next() < 0.5 ? 2 : -2) : 0);
        step = std::clamp(step, -2, 5);
    }
    if (!m.empty()) m.back().ring = 2.0;
    return m;
}

// A variation: some notes moved by a step, a few left out, perhaps the contour turned upside down.
std::vector<MotifNote> Vary(const std::vector<MotifNote>& motif, Rng& rng, double amount) {
    std::vector<MotifNote> v;
    const bool invert = rng.Next() < 0.25 * amount;
    for (const MotifNote& n : motif) {
        MotifNote x = n;
        if (invert) x.step = -x.step + 2;
        if (rng.Next() < 0.4 * amount) x.step += rng.Next() < 0.5 ? 1 : -1;
        v.push_back(x);
    }
    return v;
}

// The loop turned (by under half a second) so that it starts at its quietest, flattest instant
// there: the codec's small errors at the ends of the stream then cannot add up to a click where
// the track wraps.
std::vector<float> QuietSeam(std::vector<float> stereo) {
    const size_t frames = stereo.size() / 2;
    if (frames < 2) return stereo;
    const size_t search = std::min(frames, size_t(24000));
    size_t best = 0;
    double bestCost = 1e300;
    for (size_t i = 0; i < search; ++i) {
        const size_t prev = (i + frames - 1) % frames;
        double cost = 0;
        for (size_t c = 0; c < 2; ++c)
            cost += std::fabs(stereo[2 * i + c]) + 8.0 * std::fabs(stereo[2 * i + c] - stereo[2 * prev + c]);
        if (cost < bestCost) bestCost = cost, best = i;
    }
    std::rotate(stereo.begin(), stereo.begin() + std::ptrdiff_t(2 * best), stereo.end());
    return stereo;
}

class Composer {
public:
    Composer(const Plan& plan, int rate)
        : _plan(plan),
          _beat(60.0 / plan.bpm),
          _bar(_beat * plan.beatsPerBar),
          _phrase(_bar * plan.barsPerChord),
          _length(_phrase * double(plan.chords.size()) * plan.cycles),
          _rng(plan.seed),
          _music(rate, _length, true) {}

    std::vector<float> Render() {
        const int phrases = int(_plan.chords.size()) * _plan.cycles;
        const int phraseBeats = _plan.beatsPerBar * _plan.barsPerChord;
        std::vector<MotifNote> motif = MakeMotif(_rng, phraseBeats), answer = MakeMotif(_rng, phraseBeats);
        for (int p = 0; p < phrases; ++p) {
            const auto& chord = _plan.chords[size_t(p) % _plan.chords.size()];
            const double start = p * _phrase;
            const double intensity = Intensity(start + _phrase / 2);
            Pad(chord, start, intensity);
            Bass(chord, start);
            if (intensity > 0.25) Lead(p % 2 == 0 ? motif : answer, chord, start, intensity);
            if (intensity > _plan.arpeggioFrom) Arpeggio(chord, start, std::max(intensity, 0.5));
            if (_rng.Next() < _plan.sparkles) Sparkle(start + _rng.Next() * _phrase);
            if (_rng.Next() < 0.5) Swell(start + _rng.Next() * _phrase);
            // Every few phrases the motif itself drifts, so the piece never repeats exactly.
            if (p % 4 == 3) motif = Vary(motif, _rng, 0.5);
            if (p % 6 == 5) answer = Vary(answer, _rng, 0.5);
        }
        Reverb::Apply(_music, _plan.reverb);
        return QuietSeam(_music.Interleaved());
    }

private:
    // A slow rise and fall over the whole piece (two waves), periodic so the loop joins.
    [[nodiscard]] double Intensity(double t) const {
        return 0.5 - 0.45 * std::cos(2.0 * Pi * 2.0 * t / _length) + 0.1 * std::sin(2.0 * Pi * 5.0 * t / _length);
    }

    void Pad(const std::vector<int>& chord, double start, double intensity) {
        if (_plan.padLevel <= 0) return;
        for (size_t i = 0; i < chord.size(); ++i) {
            PadNote n;
            n.start = start - 0.6;  // overlaps the previous chord: no gap between pads
            n.length = _phrase + 2.4;
            n.frequency = Hz(_plan.rootHz, chord[i]);
            while (n.frequency < _plan.padFloorHz) n.frequency *= 2.0;  // the bass holds the low end alone
            n.level = 0.045 * _plan.padLevel * (0.75 + 0.25 * intensity);
            n.attack = 1.4;
            n.release = 2.2;
            n.pan = (double(i) / double(chord.size() - 1) - 0.5) * 0.8;
            n.detune = 0.0025 + 0.001 * double(i);
            _music.AddPad(n);
        }
    }

    void Bass(const std::vector<int>& chord, double start) {
        const double hz = Hz(_plan.rootHz / 2.0, double(chord[0] < -4 ? chord[0] + 12 : chord[0]));
        if (_plan.bassStyle == BassStyle::Plucked) {
            const auto partials = PartialsOf(Instrument::Harp, 1.2);
            for (int bar = 0; bar < _plan.barsPerChord; ++bar) {
                Strike s;
                s.start = start + bar * _bar;
                s.frequency = hz;
                s.level = 0.11 * _plan.bass;
                s.length = _bar + 0.5;
                s.attack = 0.006;
                _music.AddStrike(s, partials);
            }
            return;
        }
        PadNote n;
        n.start = start;
        n.length = _phrase + 1.0;
        n.frequency = hz;
        n.level = 0.06 * _plan.bass;
        n.attack = 0.8;
        n.release = 1.6;
        n.detune = 0.001;
        _music.AddPad(n);
    }

    void Lead(const std::vector<MotifNote>& motif, const std::vector<int>& chord, double start, double intensity) {
        // The motif starts on the chord tone nearest the scale's middle of the lead's register.
        const int base = NearestDegree(_plan.scale, chord[size_t(_rng.Below(int(chord.size())))] % 12);
        const auto partials = PartialsOf(_plan.lead, 1.0);
        for (size_t i = 0; i < motif.size(); ++i) {
            const MotifNote& m = motif[i];
            if (_rng.Next() > _plan.busy * (0.6 + 0.4 * intensity)) continue;
            const double at = start + m.beat * _beat + 0.012 * _rng.Signed();  // not quite on the grid: played by hand
            const double hz = Hz(_plan.rootHz * _plan.leadOctave, Degree(_plan.scale, base + m.step));
            if (_plan.leadHeld) {
                // Held until the next note, breathing in and out like a singer.
                const double next = i + 1 < motif.size() ? motif[i + 1].beat : m.beat + 2.0;
                PadNote n;
                n.start = at;
                n.length = std::max(0.6, (next - m.beat) * _beat + 0.35 * m.ring);
                n.frequency = hz;
                n.level = 0.075 * (0.85 + 0.15 * _rng.Next());
                n.attack = 0.12;
                n.release = std::min(0.5, n.length / 2);
                n.pan = 0.15 * _rng.Signed();
                n.detune = 0.0012;
                _music.AddPad(n);
                continue;
            }
            Strike s;
            s.start = at;
            s.frequency = hz;
            s.level = 0.09 * (0.8 + 0.2 * _rng.Next());
            s.length = 2.5 + 1.5 * m.ring;
            s.pan = 0.35 * _rng.Signed();
            s.attack = _plan.lead == Instrument::Harp ? 0.003 : 0.006;
            s.vibrato = _plan.lead == Instrument::Glass ? 0.0015 : 0.0;
            _music.AddStrike(s, partials);
        }
    }

    void Arpeggio(const std::vector<int>& chord, double start, double intensity) {
        const auto partials = PartialsOf(Instrument::Harp, 0.8);
        const int steps = _plan.beatsPerBar * _plan.barsPerChord * 2;
        const bool up = _rng.Next() < 0.5;
        for (int i = 0; i < steps; ++i) {
            if (_rng.Next() < 0.2) continue;
            const int k = up ? i : steps - 1 - i;
            const size_t tone = size_t(k) % chord.size();
            const int octave = 12 * (1 + (k / int(chord.size())) % 2);
            Strike s;
            s.start = start + i * _beat / 2.0;
            s.frequency = Hz(_plan.rootHz * _plan.arpeggioOctave, chord[tone] + octave);
            s.level = 0.03 * intensity;
            s.length = 2.5;
            s.pan = -0.6 + 1.2 * double(i) / double(steps);
            _music.AddStrike(s, partials);
        }
    }

    void Sparkle(double at) {
        const auto partials = PartialsOf(Instrument::Glass, 0.7);
        const int degree = 5 + _rng.Below(5);
        for (int i = 0; i < 3; ++i) {
            Strike s;
            s.start = at + i * 0.11;
            s.frequency = Hz(_plan.rootHz * 8.0, Degree(_plan.scale, degree + i));
            s.level = 0.025 / (1 + i);
            s.length = 2.0;
            s.pan = 0.7 * _rng.Signed();
            _music.AddStrike(s, partials);
        }
    }

    void Swell(double at) {
        const double from = _plan.swellHz * (1.0 + 0.8 * _rng.Next());
        _music.AddNoiseSweep(at, 4.0 + 3.0 * _rng.Next(), from, from * 2.5, 1.2, 0.05, _rng);
    }

    const Plan& _plan;
    double _beat, _bar, _phrase, _length;
    Rng _rng;
    StereoBuffer _music;
};

}  // namespace

std::vector<std::string> MusicTrack::Names() {
    std::vector<std::string> names;
    for (const Plan& p : Plans()) names.push_back(p.name);
    return names;
}

bool MusicTrack::Render(const std::string& name, int sampleRate, std::vector<float>& stereo) {
    for (const Plan& plan : Plans())
        if (name == plan.name) {
            stereo = Composer(plan, sampleRate).Render();
            return true;
        }
    return false;
}

}  // namespace AudioGen
