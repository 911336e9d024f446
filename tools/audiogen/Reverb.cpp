#include "tools/audiogen/Reverb.h"

#include <algorithm>
#include <array>
#include <vector>

namespace AudioGen {
namespace {

constexpr std::array<int, 8> CombTuning = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> AllPassTuning = {556, 441, 341, 225};
constexpr int StereoSpread = 23;

struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0;
    float Run(float x, float feedback, float damp) {
        const float y = line[at];
        store = y * (1 - damp) + store * damp;
        line[at] = x + store * feedback;
        if (++at == line.size()) at = 0;
        return y;
    }
};

struct AllPass {
    std::vector<float> line;
    size_t at = 0;
    float Run(float x) {
        const float b = line[at];
        line[at] = x + b * 0.5f;
        if (++at == line.size()) at = 0;
        return b - x;
    }
};

// One side of the reverb.
struct Tank {
    std::vector<Comb> combs;
    std::vector<AllPass> passes;
    Tank(double scale, int spread) {
        for (int d : CombTuning) combs.push_back({std::vector<float>(size_t((d + spread) * scale), 0.0f)});
        for (int d : AllPassTuning) passes.push_back({std::vector<float>(size_t((d + spread) * scale), 0.0f)});
    }
    float Run(float x, float feedback, float damp) {
        float sum = 0;
        for (Comb& c : combs) sum += c.Run(x, feedback, damp);
        for (AllPass& p : passes) sum = p.Run(sum);
        return sum;
    }
};

}  // namespace

void Reverb::Apply(StereoBuffer& buffer, const ReverbSettings& s) {
    const size_t n = buffer.Frames();
    if (n == 0) return;
    const double scale = buffer.SampleRate() / 44100.0;
    Tank left(scale, 0), right(scale, StereoSpread);
    const float feedback = float(0.7 + 0.28 * std::clamp(s.room, 0.0, 1.0));
    const float damp = float(0.4 * std::clamp(s.damping, 0.0, 1.0));
    const float wet1 = float(s.wet * (s.width / 2 + 0.5)), wet2 = float(s.wet * ((1 - s.width) / 2));
    constexpr float InputGain = 0.015f;
    const size_t pre = size_t(s.preDelay * buffer.SampleRate());
    std::vector<float>& l = buffer.Left();
    std::vector<float>& r = buffer.Right();
    auto dry = [&](size_t i) { return (l[i] + r[i]) * InputGain; };
    if (buffer.Looping()) {  // warm up on the last seconds, so the start hears the end's tail
        const size_t warm = std::min(n, size_t(8.0 * buffer.SampleRate()));
        for (size_t i = n - warm; i < n; ++i) {
            const float x = dry((i + n - pre % n) % n);  // nothing is wet yet: all of it is dry
            left.Run(x, feedback, damp);
            right.Run(x, feedback, damp);
        }
    }
    // The tail hears the dry sound pre-delay earlier; a ring of that length keeps it while the
    // buffer itself takes the wet sound. A loop's first frames hear its last ones.
    std::vector<float> delay(std::max<size_t>(pre, 1), 0.0f);
    if (buffer.Looping() && pre > 0 && pre <= n)
        for (size_t j = 0; j < pre; ++j) delay[j] = dry(n - pre + j);
    for (size_t i = 0; i < n; ++i) {
        float x = dry(i);
        if (pre > 0) std::swap(x, delay[i % pre]);
        const float a = left.Run(x, feedback, damp), b = right.Run(x, feedback, damp);
        l[i] += a * wet1 + b * wet2;
        r[i] += b * wet1 + a * wet2;
    }
}

}  // namespace AudioGen
