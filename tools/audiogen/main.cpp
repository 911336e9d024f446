// Generates the game's music and effects: ondelle_audiogen OUTDIR NAME...
// Every name must be a known track or effect. A track becomes OUTDIR/NAME.ogg (Ogg Vorbis, stereo,
// 48 kHz, mastered to -16 LUFS with true peaks under -1 dBTP, streamed by the game); an effect
// becomes OUTDIR/NAME.wav (16-bit stereo, 48 kHz, mastered to sit under the music). Output is
// deterministic: the same build, the same bytes.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "tools/audiogen/Mastering.h"
#include "tools/audiogen/MusicTrack.h"
#include "tools/audiogen/OggVorbisWriter.h"
#include "tools/audiogen/SoundEffect.h"

namespace {

constexpr int SampleRate = 48000;
constexpr double MusicLoudness = -16.0;
constexpr double MusicCeiling = -1.5;  // dBTP before encoding: the codec moves peaks a little
constexpr double EffectCeiling = -3.0;
constexpr float VorbisQuality = 0.2f;  // about 80 kbit/s: soft music needs no more

bool Generate(const std::string& dir, const std::string& name) {
    std::vector<float> stereo;
    std::string error;
    if (AudioGen::MusicTrack::Render(name, SampleRate, stereo)) {
        AudioGen::Mastering::Master(stereo, SampleRate, MusicLoudness, MusicCeiling);
        if (AudioGen::OggVorbisWriter::Write(dir + "/" + name + ".ogg", stereo, 2, SampleRate, VorbisQuality, error))
            return true;
    } else if (AudioGen::SoundEffect::Render(name, SampleRate, stereo)) {
        AudioGen::Mastering::Master(stereo, SampleRate, AudioGen::SoundEffect::TargetLoudness(name), EffectCeiling);
        engine::AudioClip clip(name, SampleRate, 2, std::move(stereo));
        if (engine::WavFile::Write(dir + "/" + name + ".wav", clip, engine::WavSampleFormat::Int16, error)) return true;
    } else {
        error = "unknown track or effect '" + name + "'";
    }
    std::fprintf(stderr, "audiogen: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME...\n", argv[0]);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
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
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("audiogen: %d files in %.2f s\n", argc - 2, seconds);
    return ok ? 0 : 1;
}
