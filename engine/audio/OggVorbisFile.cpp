/*
 * Makes clips that keep their Ogg Vorbis bytes encoded, and decodes such a clip in full on
 * request. Read maps a file and Parse takes bytes in memory; both end in ParseEncoded, which opens
 * a short-lived stream to check the data and learn its rate, channels and length. The bytes are
 * passed on as a shared handle, so a mapping lasts as long as something holds it.
 */
#include "engine/audio/OggVorbisFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/OggVorbisStream.h"

namespace engine {
namespace {

// A read-only mapping of the whole file: a music track costs memory only for the pages played
// lately, and nothing for tracks that are not playing.
EncodedBytes MapFile(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot open the file";
        return nullptr;
    }
    struct stat st {};
    // An empty file is refused here because mmap rejects a length of zero.
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
        ::close(fd);
        error = path + ": cannot read the file";
        return nullptr;
    }
    const auto size = static_cast<size_t>(st.st_size);
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (at == MAP_FAILED) {
        error = path + ": cannot read the file";
        return nullptr;
    }
    // Unmaps once, when the last clip or stream holding it lets go (never copied).
    struct Mapping {
        Mapping(void* a, size_t n) : at(a), size(n), view(static_cast<const std::uint8_t*>(a), n) {}
        Mapping(const Mapping&) = delete;
        Mapping& operator=(const Mapping&) = delete;
        ~Mapping() { ::munmap(at, size); }
        void* at;
        size_t size;
        std::span<const std::uint8_t> view;
    };
    auto mapping = std::make_shared<Mapping>(at, size);
    // The pointer addresses the view but shares ownership of the whole Mapping, so releasing the
    // last handle runs munmap.
    return EncodedBytes(mapping, &mapping->view);
}

std::shared_ptr<AudioClip> ParseEncoded(EncodedBytes encoded, std::string name, std::string& error) {
    // The stream gets its own handle; this one is still needed for the clip below.
    auto stream = OggVorbisStream::Open(encoded, error);
    if (!stream) return nullptr;
    if (stream->Frames() == 0) {
        error = "the stream holds no samples";
        return nullptr;
    }
    return AudioClip::FromVorbis(std::move(name), stream->SampleRate(), stream->Channels(), stream->Frames(),
                                 std::move(encoded));
}

}  // namespace

std::shared_ptr<AudioClip> OggVorbisFile::Parse(std::vector<std::uint8_t> bytes, std::string name, std::string& error) {
    return ParseEncoded(EncodedBytesInMemory(std::move(bytes)), std::move(name), error);
}

std::shared_ptr<AudioClip> OggVorbisFile::Read(const std::string& path, std::string& error) {
    EncodedBytes encoded = MapFile(path, error);
    if (!encoded) return nullptr;
    // ParseEncoded knows no path, so its reason is collected apart and prefixed below. MapFile has
    // already put the path in its own errors.
    std::string reason;
    auto clip = ParseEncoded(std::move(encoded), std::filesystem::path(path).stem().string(), reason);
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
        // Capped at 4096 frames a call, which also keeps the count within int. A 10000-frame clip
        // takes 4096, 4096 and 1808 when each call is filled.
        const int got =
            stream->Read(samples.data() + done * channels, int(std::min<size_t>(4096, stream->Frames() - done)));
        if (got <= 0) break;
        done += size_t(got);
    }
    // Cuts the buffer to the frames really decoded, so a stream that ends early leaves no tail of
    // zeros.
    samples.resize(done * channels);
    return std::make_shared<AudioClip>(clip.Name(), stream->SampleRate(), channels, std::move(samples));
}

}  // namespace engine
