#include "tools/audiogen/SoundEffect.h"

#include <functional>
#include <utility>

#include "tools/audiogen/LoopBuffer.h"

namespace AudioGen {

namespace {

// A soft bubble: a sine that rises quickly in pitch and fades, with a smaller second bubble.
LoopBuffer Tap(int rate) {
    LoopBuffer b(rate, 0.30, false);
    b.AddTone({0.000, 0.16, 380, 0.8, 0.004, 0.06, 0.05, 950, Timbre::Sine});
    b.AddTone({0.085, 0.12, 520, 0.4, 0.004, 0.05, 0.04, 1250, Timbre::Sine});
    b.Normalize(0.6);
    b.FadeOut(0.05);
    return b;
}

// A purchase: three bell notes climbing a major chord, ringing together.
LoopBuffer Buy(int rate) {
    LoopBuffer b(rate, 1.1, false);
    const double notes[] = {1046.5, 1318.5, 1568.0};  // C6 E6 G6
    for (int i = 0; i < 3; ++i) b.AddTone({0.09 * i, 1.0 - 0.09 * i, notes[i], 0.5, 0.004, 0.3, 0.3, 0, Timbre::Bell});
    b.Echo(0.11, 0.3, 0.4);
    b.Normalize(0.6);
    b.FadeOut(0.05);
    return b;
}

// A button: a short round blip, barely longer than a click.
LoopBuffer Button(int rate) {
    LoopBuffer b(rate, 0.09, false);
    b.AddTone({0.0, 0.08, 1400, 0.8, 0.002, 0.03, 0.018, 1100, Timbre::Soft});
    b.Normalize(0.5);
    b.FadeOut(0.005);
    return b;
}

// A dialog opening: a short breath of water with a tone gliding up a fifth beneath it.
LoopBuffer Open(int rate) {
    LoopBuffer b(rate, 0.45, false);
    Rng rng(0x5E0FE1);
    b.AddNoiseSwell(0.0, 0.40, 0.25, 0.15, rng);
    b.AddTone({0.02, 0.38, 440, 0.5, 0.08, 0.2, 0, 660, Timbre::Soft});
    b.LowPass(0.5);
    b.Normalize(0.55);
    b.FadeOut(0.03);
    return b;
}

// A treasure box: a quick run of bells up a pentatonic scale over a shimmer of bright noise.
LoopBuffer Treasure(int rate) {
    LoopBuffer b(rate, 1.5, false);
    const double notes[] = {1174.7, 1318.5, 1480.0, 1760.0, 1975.5, 2349.3};  // D major pentatonic, up
    for (int i = 0; i < 6; ++i)
        b.AddTone({0.06 * i, 1.3 - 0.06 * i, notes[i], 0.35, 0.003, 0.35, 0.25, 0, Timbre::Bell});
    Rng rng(0x7EA5);
    b.AddNoiseSwell(0.0, 0.9, 0.05, 0.6, rng);
    b.Echo(0.09, 0.35, 0.5);
    b.Normalize(0.6);
    b.FadeOut(0.05);
    return b;
}

const std::vector<std::pair<const char*, std::function<LoopBuffer(int)>>>& Effects() {
    static const std::vector<std::pair<const char*, std::function<LoopBuffer(int)>>> effects = {
        {"SE_Tap", Tap}, {"SE_Buy", Buy}, {"SE_Button", Button}, {"SE_Open", Open}, {"SE_Treasure", Treasure}};
    return effects;
}

}  // namespace

std::vector<std::string> SoundEffect::Names() {
    std::vector<std::string> names;
    for (auto& [name, make] : Effects()) names.emplace_back(name);
    return names;
}

bool SoundEffect::Render(const std::string& name, int sampleRate, std::vector<float>& out) {
    for (auto& [n, make] : Effects())
        if (name == n) {
            out = make(sampleRate).Samples();
            return true;
        }
    return false;
}

}  // namespace AudioGen
