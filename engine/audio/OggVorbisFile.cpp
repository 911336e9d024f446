#include "engine/audio/OggVorbisFile.h"

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioFileBytes.h"
#include "engine/audio/OggVorbisStream.h"

namespace engine {

std::shared_ptr<AudioClip> OggVorbisFile::Parse(std::vector<std::uint8_t> bytes, std::string name, std::string& error) {
    auto encoded = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    auto stream = OggVorbisStream::Open(encoded, error);
    if (!stream) return nullptr;
    if (stream->Frames() == 0) {
        error = "the stream holds no samples";
        return nullptr;
    }
    return AudioClip::FromVorbis(std::move(name), stream->SampleRate(), stream->Channels(), stream->Frames(),
                                 std::move(encoded));
}

std::shared_ptr<AudioClip> OggVorbisFile::Read(const std::string& path, std::string& error) {
    auto bytes = ReadAudioFileBytes(path, error);
    if (!bytes) return nullptr;
    std::string reason;
    auto clip = Parse(std::move(*bytes), std::filesystem::path(path).stem().string(), reason);
    if (!clip) error = path + ": " + reason;
    return clip;
}

std::shared_ptr<AudioClip> OggVorbisFile::Decode(const AudioClip& clip) {
    if (clip.GetStorage() != AudioClip::Storage::Vorbis || clip.Empty()) return nullptr;
    std::string error;
    auto stream = OggVorbisStream::Open(clip.Encoded(), error);
    if (!stream) return nullptr;
    const int channels = stream->Channels();
    std::vector<float> samples(stream->Frames() * size_t(channels));
    size_t done = 0;
    while (done < stream->Frames()) {
        const int got =
            stream->Read(samples.data() + done * channels, int(std::min<size_t>(4096, stream->Frames() - done)));
        if (got <= 0) break;
        done += size_t(got);
    }
    samples.resize(done * channels);
    return std::make_shared<AudioClip>(clip.Name(), stream->SampleRate(), channels, std::move(samples));
}

}  // namespace engine
