#pragma once
// An incremental Ogg Vorbis decoder over an encoded file held in memory: each Read decodes only
// the next few frames, so playing a long track costs a decoder's state, not the decoded track.
// The stream keeps the encoded bytes alive. One stream is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

struct stb_vorbis;

namespace engine {

class OggVorbisStream {
public:
    /// Opens a decoder on a whole Ogg Vorbis file. Returns nullptr and sets error when the bytes
    /// are not a Vorbis stream or have more than two channels.
    static std::unique_ptr<OggVorbisStream> Open(EncodedBytes encoded, std::string& error);
    OggVorbisStream(const OggVorbisStream&) = delete;
    OggVorbisStream& operator=(const OggVorbisStream&) = delete;
    ~OggVorbisStream();

    [[nodiscard]] int SampleRate() const { return _sampleRate; }
    [[nodiscard]] int Channels() const { return _channels; }
    /// Length of the stream in frames, as its last page states.
    [[nodiscard]] size_t Frames() const { return _frames; }

    /// Decodes up to `frames` frames into out (interleaved, Channels() floats a frame). Returns the
    /// frames written; 0 at the end of the stream or on a damaged page.
    int Read(float* out, int frames);
    /// Goes back to the first frame. False when the decoder cannot seek (damaged stream).
    bool Rewind();

private:
    OggVorbisStream() = default;

    EncodedBytes _encoded;
    stb_vorbis* _decoder = nullptr;
    int _sampleRate = 0;
    int _channels = 0;
    size_t _frames = 0;
};

}  // namespace engine
