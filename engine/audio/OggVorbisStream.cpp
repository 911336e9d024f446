/*
 * Wraps an stb_vorbis decoder that works on bytes in memory. Open checks the data and records its
 * format; Read and Rewind then move the position of that single decoder, so each result depends on
 * the calls before it.
 */
#include "engine/audio/OggVorbisStream.h"

#include <climits>

// The decoder is compiled here and nowhere else in the engine.
#include <stb/stb_vorbis.h>  // Debian ships the whole decoder under this name

namespace engine {

std::unique_ptr<OggVorbisStream> OggVorbisStream::Open(EncodedBytes encoded, std::string& error) {
    // The decoder takes the length as an int, so anything larger is refused before the cast.
    if (!encoded || encoded->empty() || encoded->size() > size_t(INT_MAX)) {
        error = "no Ogg Vorbis data";
        return nullptr;
    }
    int code = 0;
    stb_vorbis* decoder = stb_vorbis_open_memory(encoded->data(), int(encoded->size()), &code, nullptr);
    if (!decoder) {
        error = "not an Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(decoder);
        error = std::to_string(info.channels) + " channels (mono or stereo only)";
        return nullptr;
    }
    std::unique_ptr<OggVorbisStream> stream(new OggVorbisStream());
    // The decoder reads these bytes in place, so the handle has to live as long as the decoder
    // does.
    stream->_encoded = std::move(encoded);
    stream->_decoder = decoder;
    stream->_sampleRate = int(info.sample_rate);
    stream->_channels = info.channels;
    stream->_frames = stb_vorbis_stream_length_in_samples(decoder);
    return stream;
}

OggVorbisStream::~OggVorbisStream() {
    if (_decoder) stb_vorbis_close(_decoder);
}

int OggVorbisStream::Read(float* out, int frames) {
    if (frames <= 0) return 0;
    // The decoder wants the room in floats but returns frames: 2048 stereo frames are passed as
    // 4096.
    return stb_vorbis_get_samples_float_interleaved(_decoder, _channels, out, frames * _channels);
}

bool OggVorbisStream::Rewind() { return stb_vorbis_seek_start(_decoder) != 0; }

}  // namespace engine
