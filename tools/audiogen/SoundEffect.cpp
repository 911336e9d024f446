#include "tools/audiogen/SoundEffect.h"

#include <cmath>
#include <functional>
#include <utility>

#include "tools/audiogen/Instruments.h"
#include "tools/audiogen/Reverb.h"
#include "tools/audiogen/StereoBuffer.h"

namespace AudioGen {
namespace {

constexpr double Pi = 3.14159265358979323846;

// A drop falling into water: a sine whose pitch sweeps up fast (the cavity closing) while it
// fades, the way a real drop sounds.
void Drop(StereoBuffer& b, double start, double fromHz, double toHz, double glide, double decay, double level,
          double pan) {
    const int rate = b.SampleRate();
    const long long first = (long long)(start * rate);
    const long long count = (long long)(decay * 7.0 * rate);
    const double angle = (pan + 1.0) * Pi / 4.0;
    double phase = 0;
    for (long long n = 0; n < count && first + n < (long long)b.Frames(); ++n) {
        const double t = double(n) / rate;
        const double hz = toHz + (fromHz - toHz) * std::exp(-t / glide);
        phase += 2.0 * Pi * hz / rate;
        const double attack = t < 0.003 ? 0.5 - 0.5 * std::cos(Pi * t / 0.003) : 1.0;
        const double v = std::sin(phase) * level * attack * std::exp(-t / decay);
        b.Left()[size_t(first + n)] += float(v * std::cos(angle));
        b.Right()[size_t(first + n)] += float(v * std::sin(angle));
    }
}

// A tap on the water: the drop, a splash of bright noise, and two smaller ripples after it.
StereoBuffer Tap(int rate) {
    StereoBuffer b(rate, 0.9, false);
    Rng rng(0x5E7A9);
    Drop(b, 0.000, 500, 1400, 0.018, 0.045, 0.8, 0.0);
    b.AddNoiseSweep(0.0, 0.04, 5000, 3000, 0.8, 0.12, rng);
    Drop(b, 0.095, 700, 1700, 0.014, 0.03, 0.35, -0.4);
    Drop(b, 0.180, 900, 2100, 0.012, 0.022, 0.18, 0.4);
    Reverb::Apply(b, {0.55, 0.5, 0.22, 1.0, 0.01});
    b.FadeOut(0.15);
    return b;
}

// A purchase: two bell notes a fifth apart, the second a little later and brighter.
StereoBuffer Buy(int rate) {
    StereoBuffer b(rate, 1.6, false);
    const auto bell = PartialsOf(Instrument::Bell, 0.45);
    b.AddStrike({0.00, 1318.5, 0.5, 0.003, 1.5, -0.25, 0.0}, bell);  // E6
    b.AddStrike({0.10, 1975.5, 0.45, 0.003, 1.4, 0.25, 0.0}, bell);  // B6
    b.AddStrike({0.10, 3951.1, 0.06, 0.002, 0.6, 0.3, 0.0}, PartialsOf(Instrument::Glass, 0.3));
    Reverb::Apply(b, {0.7, 0.4, 0.28, 1.0, 0.015});
    b.FadeOut(0.3);
    return b;
}

// A button: a short, soft wooden tick with a faint bright edge.
StereoBuffer Button(int rate) {
    StereoBuffer b(rate, 0.14, false);
    Rng rng(0xB077);
    b.AddStrike({0.0, 620, 0.6, 0.0015, 0.1, 0.0, 0.0}, {{1.0, 1.0, 0.018}, {2.3, 0.35, 0.008}});
    b.AddStrike({0.0, 2400, 0.15, 0.001, 0.05, 0.0, 0.0}, {{1.0, 1.0, 0.006}});
    b.AddNoiseSweep(0.0, 0.012, 3500, 2500, 1.5, 0.2, rng);
    b.FadeOut(0.04);
    return b;
}

// A screen opening: a breath of air that rises, then a soft chord that blooms and fades.
StereoBuffer Open(int rate) {
    StereoBuffer b(rate, 1.3, false);
    Rng rng(0x09E4);
    b.AddNoiseSweep(0.0, 0.5, 350, 2200, 0.9, 0.35, rng);
    const double chord[] = {523.25, 659.26, 783.99};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) {
        PadNote n;
        n.start = 0.12 + 0.03 * i;
        n.length = 0.9;
        n.frequency = chord[i];
        n.level = 0.12;
        n.attack = 0.18;
        n.release = 0.65;
        n.pan = (i - 1) * 0.5;
        b.AddPad(n);
    }
    Reverb::Apply(b, {0.6, 0.5, 0.25, 1.0, 0.01});
    b.FadeOut(0.2);
    return b;
}

// A treasure box: a quick rising run of glass notes with a glittering, trembling top.
StereoBuffer Treasure(int rate) {
    StereoBuffer b(rate, 1.9, false);
    Rng rng(0x7EA5);
    const double notes[] = {1046.5, 1174.7, 1318.5, 1568.0, 1760.0, 2093.0, 2349.3};  // C6 major pentatonic up
    const auto glass = PartialsOf(Instrument::Glass, 0.55);
    for (int i = 0; i < 7; ++i)
        b.AddStrike({0.055 * i, notes[i], 0.3 - 0.02 * i, 0.003, 1.3, -0.6 + 0.2 * i, 0.003}, glass);
    b.AddNoiseSweep(0.05, 0.9, 6000, 9000, 2.0, 0.05, rng);
    Reverb::Apply(b, {0.75, 0.35, 0.3, 1.0, 0.012});
    b.FadeOut(0.35);
    return b;
}

const std::vector<std::pair<std::string, std::function<StereoBuffer(int)>>>& Effects() {
    static const std::vector<std::pair<std::string, std::function<StereoBuffer(int)>>> effects = {
        {"SE_Tap", Tap}, {"SE_Buy", Buy}, {"SE_Button", Button}, {"SE_Open", Open}, {"SE_Treasure", Treasure}};
    return effects;
}

}  // namespace

std::vector<std::string> SoundEffect::Names() {
    std::vector<std::string> names;
    for (const auto& e : Effects()) names.push_back(e.first);
    return names;
}

bool SoundEffect::Render(const std::string& name, int sampleRate, std::vector<float>& stereo) {
    for (const auto& e : Effects())
        if (e.first == name) {
            stereo = e.second(sampleRate).Interleaved();
            return true;
        }
    return false;
}

double SoundEffect::TargetLoudness(const std::string& name) {
    // Measured over the whole (short) sound, so these read lower than a held tone of the same
    // level would; they sit a little under the music's -16.
    if (name == "SE_Button") return -24.0;
    if (name == "SE_Tap") return -21.0;
    return -20.0;
}

}  // namespace AudioGen
