// Generates the game's music and effects as WAV files: ondelle_audiogen OUTDIR NAME...
// Every name must be a known track or effect; each becomes OUTDIR/NAME.wav, mono 16-bit at
// 22.05 kHz (small files; the mixer resamples). Output is deterministic: the same build, the
// same bytes.
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "tools/audiogen/MusicTrack.h"
#include "tools/audiogen/SoundEffect.h"

namespace {

constexpr int SampleRate = 22050;

bool Generate(const std::string& dir, const std::string& name) {
    std::vector<float> samples;
    if (!AudioGen::MusicTrack::Render(name, SampleRate, samples) &&
        !AudioGen::SoundEffect::Render(name, SampleRate, samples)) {
        std::fprintf(stderr, "audiogen: unknown track or effect '%s'\n", name.c_str());
        return false;
    }
    engine::AudioClip clip(name, SampleRate, 1, std::move(samples));
    std::string error;
    if (!engine::WavFile::Write(dir + "/" + name + ".wav", clip, engine::WavSampleFormat::Int16, error)) {
        std::fprintf(stderr, "audiogen: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME...\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "audiogen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    // The files are independent: make them side by side.
    std::vector<std::future<bool>> jobs;
    for (int i = 2; i < argc; ++i) jobs.push_back(std::async(std::launch::async, Generate, dir, std::string(argv[i])));
    bool ok = true;
    for (auto& job : jobs) ok = job.get() && ok;
    return ok ? 0 : 1;
}
