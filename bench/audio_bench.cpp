// Audio costs. Mixing: one 1024-frame block (21 ms of sound at 48 kHz) with the game's worst case
// of one streamed music track and ten effects, reported with the block's real-time budget so the
// figure reads as a share of the audio thread's time. Loading: the game's clips read at start as
// the sound content reads them, with the memory they hold.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/OggVorbisFile.h"
#include "engine/audio/WavFile.h"

namespace {

const std::vector<std::string> Tracks = {"Underwater_Audio", "Moonlit_Reef", "Deep_Current", "Coral_Lullaby"};
const std::vector<std::string> Effects = {"SE_Tap", "SE_Buy", "SE_Button", "SE_Open", "SE_Treasure"};

std::string Generated(const std::string& file) { return std::string(ONDELLE_GENERATED_ASSET_DIR) + "/audio/" + file; }

std::vector<std::shared_ptr<engine::AudioClip>> LoadAll(size_t& bytes) {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    std::string error;
    bytes = 0;
    for (const auto& n : Tracks) clips.push_back(engine::OggVorbisFile::Read(Generated(n + ".ogg"), error));
    for (const auto& n : Effects) clips.push_back(engine::WavFile::Read(Generated(n + ".wav"), error));
    for (const auto& c : clips) bytes += c ? c->MemoryBytes() : 0;
    return clips;
}

void BM_LoadGameClips(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(LoadAll(bytes));
    state.counters["clip_MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadGameClips)->Unit(benchmark::kMillisecond);

// Starting a music track: the new voice opens its own decoder and decodes its first window, on
// the calling (main) thread.
void BM_StartTrackVoice(benchmark::State& state) {
    size_t bytes = 0;
    const auto clips = LoadAll(bytes);
    engine::AudioMixer mixer(48000);
    for (auto _ : state) {
        auto voice = mixer.Play(clips[0], nullptr, 1.0f, true);
        benchmark::DoNotOptimize(voice.get());
        voice->Stop();
        std::vector<float> out(2 * 16);
        mixer.Render(out.data(), 16);  // lets the mixer drop the stopped voice
    }
}
BENCHMARK(BM_StartTrackVoice)->Unit(benchmark::kMicrosecond);

// range(0): number of effects on top of the music.
void BM_MixBlock(benchmark::State& state) {
    size_t bytes = 0;
    const auto clips = LoadAll(bytes);
    engine::AudioMixer mixer(48000);
    mixer.SetMasterGain(14.0f);
    auto* bgm = mixer.AddGroup("BGM");
    auto* se = mixer.AddGroup("SE");
    mixer.Play(clips[0], bgm, 1.0f, true);
    for (int i = 0; i < state.range(0); ++i) mixer.Play(clips[4 + size_t(i) % Effects.size()], se, 1.0f, true);
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["block_budget_us"] = 1024.0 / 48000.0 * 1e6;
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(10);

}  // namespace
