// Mixing cost: one 1024-frame block (21 ms of sound at 48 kHz) with the game's worst case of one
// music track and ten effects, all resampled from 22.05 kHz. Reported with the block's real-time
// budget, so the figure reads as a share of the audio thread's time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

std::shared_ptr<engine::AudioClip> Tone(double seconds) {
    std::vector<float> s(size_t(seconds * 22050));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * float(std::sin(0.05 * double(i)));
    return std::make_shared<engine::AudioClip>("tone", 22050, 1, std::move(s));
}

void BM_MixBlock(benchmark::State& state) {
    engine::AudioMixer mixer;
    auto* bgm = mixer.AddGroup("BGM");
    auto* se = mixer.AddGroup("SE");
    const auto clip = Tone(30.0);
    mixer.Play(clip, bgm, 1.0f, true);
    for (int i = 1; i < state.range(0); ++i) mixer.Play(clip, se, 1.0f, true);
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["block_budget_us"] = 1024.0 / 48000.0 * 1e6;
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(11);

}  // namespace
