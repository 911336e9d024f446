#include "tools/audiogen/Mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/loudness/LoudnessMeter.h"

namespace AudioGen {
namespace {

void Gain(std::vector<float>& s, double db) {
    const float g = float(std::pow(10.0, db / 20.0));
    for (float& v : s) v *= g;
}

// Sliding minimum of v over [i - radius, i + radius].
std::vector<float> MinFilter(const std::vector<float>& v, size_t radius) {
    std::vector<float> out(v.size());
    std::deque<size_t> q;  // indices with increasing values
    const size_t n = v.size();
    for (size_t i = 0; i < n + radius; ++i) {
        if (i < n) {
            while (!q.empty() && v[q.back()] >= v[i]) q.pop_back();
            q.push_back(i);
        }
        if (i >= radius) {
            const size_t c = i - radius;
            while (q.front() + radius < c) q.pop_front();
            out[c] = v[q.front()];
        }
    }
    return out;
}

}  // namespace

void Mastering::Limit(std::vector<float>& s, int rate, float ceiling) {
    const size_t frames = s.size() / 2;
    std::vector<float> need(frames);
    bool any = false;
    for (size_t i = 0; i < frames; ++i) {
        const float peak = std::max(std::fabs(s[2 * i]), std::fabs(s[2 * i + 1]));
        need[i] = peak > ceiling ? ceiling / peak : 1.0f;
        any = any || need[i] < 1.0f;
    }
    if (!any) return;
    // Every gain below stays at or under what each frame needs: the minimum over a window, a slow
    // rise afterwards, then a moving average no wider than the window.
    const size_t radius = std::max<size_t>(1, size_t(rate / 1000));
    std::vector<float> g = MinFilter(need, radius);
    const float rise = float(1.0 - std::exp(-1.0 / (0.08 * rate)));
    for (size_t i = 1; i < frames; ++i) g[i] = std::min(g[i], g[i - 1] + (1.0f - g[i - 1]) * rise);
    std::vector<float> smooth(frames);
    double sum = 0;
    const size_t width = 2 * radius + 1;
    for (size_t i = 0; i < frames + radius; ++i) {
        sum += i < frames ? g[i] : 1.0;
        if (i >= width) sum -= (i - width) < frames ? g[i - width] : 1.0;
        if (i >= radius) {
            const size_t c = i - radius;
            const size_t have = std::min(i + 1, width);
            smooth[c] = float((sum + double(width - have)) / double(width));  // frames before 0 count as 1
        }
    }
    for (size_t i = 0; i < frames; ++i) {
        const float gain = std::min(smooth[i], need[i]);  // guards the rounding of the average
        s[2 * i] *= gain;
        s[2 * i + 1] *= gain;
    }
}

MasteringResult Mastering::Master(std::vector<float>& s, int rate, double target, double ceilingDb) {
    const size_t frames = s.size() / 2;
    MasteringResult r;
    double ceiling = ceilingDb - 0.3;  // sample-peak ceiling; the true peak sits a little higher
    for (int pass = 0; pass < 4; ++pass) {
        r.lufs = Loudness::IntegratedLoudness(s.data(), frames, 2, rate);
        Gain(s, Loudness::GainToTarget(r.lufs, target));
        Limit(s, rate, float(std::pow(10.0, ceiling / 20.0)));
        r.lufs = Loudness::IntegratedLoudness(s.data(), frames, 2, rate);
        r.truePeakDb = Loudness::TruePeak(s.data(), frames, 2);
        const bool loudEnough = std::fabs(r.lufs - target) < 0.3;
        if (r.truePeakDb > ceilingDb)
            ceiling -= r.truePeakDb - ceilingDb + 0.05;
        else if (loudEnough)
            break;
    }
    return r;
}

}  // namespace AudioGen
