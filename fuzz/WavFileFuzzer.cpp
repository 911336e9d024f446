// The WAV reader on arbitrary bytes: a clip whose samples match its frame and channel counts, or
// an error text. A clip read must also survive being written and read again unchanged in shape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    auto clip = engine::WavFile::Parse(bytes, "fuzz", error);
    if (!clip) {
        if (error.empty()) std::abort();  // a refusal says why
        return 0;
    }
    // A clip keeps its file's sample format: exactly one of the two sample stores holds every frame.
    const std::size_t held = clip->FloatSamples().size() + clip->Int16Samples().size();
    if (clip->Channels() < 1 || clip->Channels() > 2 || clip->SampleRate() <= 0 ||
        held != clip->Frames() * static_cast<std::size_t>(clip->Channels()))
        std::abort();
    std::string again;
    auto copy = engine::WavFile::Parse(engine::WavFile::Encode(*clip, engine::WavSampleFormat::Float32), "copy", again);
    if (!copy || copy->Frames() != clip->Frames() || copy->Channels() != clip->Channels()) std::abort();
    return 0;
}
