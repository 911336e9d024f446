// Measures audio files: ondelle_loudness [--check] [--master-gain DB] FILE...
// For each file (Ogg Vorbis or WAV) prints its length, integrated loudness (LUFS), true peak
// (dBTP), sample peak, the shares of its energy below 200 Hz and above 4 kHz, and for music
// (anything longer than ten seconds) the RMS level it plays at through the game's mixer at the
// default volume setting of -20 dB, with the mixer's master gain (the game's unless given).
// A track is an .ogg file. The exit status is 1 when a file cannot be read and, with --check, also
// when a track is off -16 LUFS by more than 1.5 LU or any file's true peak passes -1 dBTP (the
// lines that say so start with FAIL either way).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggVorbisFile.h"
#include "engine/audio/WavFile.h"
#include "tools/loudness/LoudnessMeter.h"

namespace {

constexpr double TrackTarget = -16.0, TrackTolerance = 1.5, PeakLimit = -1.0, DefaultSettingDb = -20.0;

// The clip as interleaved floats in its own channel count.
std::vector<float> SamplesOf(const engine::AudioClip& clip) {
    std::vector<float> s(clip.Frames() * size_t(clip.Channels()));
    for (size_t f = 0; f < clip.Frames(); ++f)
        for (int c = 0; c < clip.Channels(); ++c) s[f * size_t(clip.Channels()) + size_t(c)] = clip.Sample(f, c);
    return s;
}

// RMS in dBFS of a streamed clip played once through a mixer set as the game sets its music.
double MixerRms(const std::shared_ptr<const engine::AudioClip>& clip, float masterGainDb) {
    engine::AudioMixer mixer(clip->SampleRate());
    mixer.SetMasterGain(masterGainDb);
    auto* group = mixer.AddGroup("BGM");
    mixer.ExposeParameter("BGMVolume", group);
    mixer.SetFloat("BGMVolume", float(DefaultSettingDb));
    mixer.Play(clip, group, 1.0f, false);
    std::vector<float> block(2 * 4096);
    double sum = 0;
    size_t n = 0;
    for (size_t done = 0; done < clip->Frames(); done += 4096) {
        mixer.Render(block.data(), 4096);
        for (float v : block) sum += double(v) * v;
        n += block.size();
    }
    return n && sum > 0 ? 10.0 * std::log10(sum / double(n)) : -INFINITY;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    float masterGainDb = engine::AudioSystem::MasterGainDecibels;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check")
            check = true;
        else if (a == "--master-gain" && i + 1 < argc)
            masterGainDb = std::stof(argv[++i]);
        else
            files.push_back(a);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [--check] FILE...\n", argv[0]);
        return 2;
    }
    bool readable = true, inRange = true;
    std::printf("%-18s %7s %6s %3s %8s %8s %8s %7s %7s %9s\n", "file", "seconds", "Hz", "ch", "LUFS", "dBTP", "peak dB",
                "<200Hz", ">4kHz", "RMS@-20dB");
    for (const std::string& path : files) {
        std::string error;
        const bool vorbis = std::filesystem::path(path).extension() == ".ogg";
        std::shared_ptr<engine::AudioClip> streamed, clip;
        if (vorbis) {
            streamed = engine::OggVorbisFile::Read(path, error);
            if (streamed) clip = engine::OggVorbisFile::Decode(*streamed);
            if (streamed && !clip) error = path + ": cannot be decoded";
        } else {
            clip = engine::WavFile::Read(path, error);
        }
        if (!clip) {
            std::fprintf(stderr, "loudness: %s\n", error.c_str());
            readable = false;
            continue;
        }
        const std::vector<float> s = SamplesOf(*clip);
        const int ch = clip->Channels(), rate = clip->SampleRate();
        const double lufs = Loudness::IntegratedLoudness(s.data(), clip->Frames(), ch, rate);
        const double tp = Loudness::TruePeak(s.data(), clip->Frames(), ch);
        const double peak = Loudness::SamplePeak(s.data(), clip->Frames(), ch);
        const auto shares = Loudness::EnergyShares(s.data(), clip->Frames(), ch, rate, 200.0, 4000.0);
        const double rms = clip->Length() > 10.0 ? MixerRms(streamed ? streamed : clip, masterGainDb) : NAN;
        std::printf("%-18s %7.2f %6d %3d %8.2f %8.2f %8.2f %6.1f%% %6.1f%% %9.2f\n", clip->Name().c_str(),
                    clip->Length(), rate, ch, lufs, tp, peak, 100 * shares.below, 100 * shares.above, rms);
        const bool loudnessOk = !vorbis || std::fabs(lufs - TrackTarget) <= TrackTolerance;
        const bool peakOk = tp <= PeakLimit;
        if (!loudnessOk)
            std::printf("  FAIL %s: %.2f LUFS is outside %.1f +-%.1f\n", clip->Name().c_str(), lufs, TrackTarget,
                        TrackTolerance);
        if (!peakOk) std::printf("  FAIL %s: true peak %.2f dBTP is above %.1f\n", clip->Name().c_str(), tp, PeakLimit);
        inRange = inRange && loudnessOk && peakOk;
    }
    return readable && (inRange || !check) ? 0 : 1;
}
