/*
 * Holds a sound as float samples, 16-bit samples or still encoded Vorbis bytes, behind one set of
 * rate, channel and frame fields. Building a clip checks the format first, and a rejected one
 * yields a clip without audio data instead of an error. Samples are interleaved, which Sample
 * relies on to find a value by frame and channel.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) return;
    _sampleRate = sampleRate;
    _channels = channels;
    _float = std::move(samples);
    // Drops an incomplete last frame: 7 stereo samples become 6, which makes 3 frames.
    _float.resize(_float.size() - _float.size() % channels);
    _frames = _float.size() / channels;
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _storage(Storage::Int16) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) return;
    _sampleRate = sampleRate;
    _channels = channels;
    _int16 = std::move(samples);
    _int16.resize(_int16.size() - _int16.size() % channels);
    _frames = _int16.size() / channels;
}

EncodedBytes EncodedBytesInMemory(std::vector<std::uint8_t> bytes) {
    struct Held {
        std::vector<std::uint8_t> bytes;
        std::span<const std::uint8_t> view;
    };
    auto held = std::make_shared<Held>();
    held->bytes = std::move(bytes);
    // The view is taken after the move, so it points at the bytes in their final place.
    held->view = held->bytes;
    // The returned pointer addresses the view but shares ownership of the whole holder, so the
    // bytes live as long as any copy of it.
    return EncodedBytes(held, &held->view);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                                                std::vector<std::int16_t> samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromVorbis(std::string name, int sampleRate, int channels, size_t frames,
                                                 EncodedBytes encoded) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_storage = Storage::Vorbis;
    // Callers get a clip even for bad input, with no encoded data attached.
    if (sampleRate <= 0 || (channels != 1 && channels != 2) || !encoded) return clip;
    clip->_sampleRate = sampleRate;
    clip->_channels = channels;
    // The count is taken from the caller as given; nothing is decoded to check it.
    clip->_frames = frames;
    clip->_encoded = std::move(encoded);
    return clip;
}

size_t AudioClip::MemoryBytes() const {
    switch (_storage) {
        case Storage::Float32:
            return _float.size() * sizeof(float);
        case Storage::Int16:
            return _int16.size() * sizeof(std::int16_t);
        case Storage::Vorbis:
            return _encoded ? _encoded->size() : 0;
    }
    return 0;
}

float AudioClip::Sample(size_t frame, int channel) const {
    // Both arguments must be in range, as nothing checks them here. In stereo, frame 3 of channel
    // 1 is index 7.
    const size_t i = frame * size_t(_channels) + size_t(channel);
    switch (_storage) {
        case Storage::Float32:
            return _float[i];
        case Storage::Int16:
            // Maps -32768 to -1.0 and 32767 to just under 1.0.
            return float(_int16[i]) * (1.0f / 32768.0f);
        case Storage::Vorbis:
            // Encoded bytes cannot be indexed by frame, so this reads as silence.
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace engine
