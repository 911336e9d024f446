#pragma once
// A sound: mono or stereo at its own sample rate, held in one of three forms.
//   Float32 and Int16: interleaved samples in memory, kept in the form they were read in (a 16-bit
//   file stays 16-bit: half the memory, and no conversion at load).
//   Vorbis: the encoded bytes of an Ogg Vorbis file (mapped from disk when read from a file);
//   every voice that plays it decodes its own
//   stream a block at a time, so a long music track never exists decoded in memory.
// Clips are immutable once made and shared by every source that plays them, so the audio thread
// reads them without a lock. Loading from disk lives in WavFile and OggVorbisFile.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The bytes of an encoded file, shared by the clip and every stream decoding it. They may be a
/// read-only mapping of the file: the system then reads in only the parts that are played.
using EncodedBytes = std::shared_ptr<const std::span<const std::uint8_t>>;
/// Encoded bytes that own a copy held in memory.
EncodedBytes EncodedBytesInMemory(std::vector<std::uint8_t> bytes);

class AudioClip {
public:
    enum class Storage { Float32, Int16, Vorbis };

    /// Makes a clip from interleaved float samples (-1..1); channels must be 1 or 2 and sampleRate
    /// positive (otherwise the clip is empty). A trailing partial frame is dropped.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    /// The same from 16-bit samples, kept as they are (full scale 32768 reads as 1.0).
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    /// Makes a clip from 16-bit PCM samples.
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int sampleRate, int channels,
                                                std::vector<std::int16_t> samples);
    /// A clip that plays by decoding `encoded` (a whole Ogg Vorbis file) as it goes; the caller has
    /// checked the stream and knows its rate, channels and length in frames.
    static std::shared_ptr<AudioClip> FromVorbis(std::string name, int sampleRate, int channels, size_t frames,
                                                 EncodedBytes encoded);

    /// The clip's name: for a file, its name without folder and extension ("SE_Tap").
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] Storage GetStorage() const { return _storage; }
    [[nodiscard]] int SampleRate() const { return _sampleRate; }
    [[nodiscard]] int Channels() const { return _channels; }
    /// Number of sample frames (one sample per channel each).
    [[nodiscard]] size_t Frames() const { return _frames; }
    /// Length in seconds.
    [[nodiscard]] double Length() const { return _sampleRate > 0 ? double(_frames) / _sampleRate : 0.0; }
    [[nodiscard]] bool Empty() const { return _frames == 0; }
    /// Bytes of the clip's samples or encoded stream (a mapped stream is read in as it plays).
    [[nodiscard]] size_t MemoryBytes() const;

    /// One sample as a float; frame and channel must be in range. Always 0 for a Vorbis clip
    /// (decode it with OggVorbisFile::Decode to read its samples).
    [[nodiscard]] float Sample(size_t frame, int channel) const;
    /// The interleaved samples of a Float32 clip (empty for the other forms).
    [[nodiscard]] const std::vector<float>& FloatSamples() const { return _float; }
    /// The interleaved samples of an Int16 clip (empty for the other forms).
    [[nodiscard]] const std::vector<std::int16_t>& Int16Samples() const { return _int16; }
    /// The encoded file of a Vorbis clip (null for the other forms).
    [[nodiscard]] const EncodedBytes& Encoded() const { return _encoded; }

private:
    AudioClip() = default;

    std::string _name;
    Storage _storage = Storage::Float32;
    int _sampleRate = 0;
    int _channels = 0;
    size_t _frames = 0;
    std::vector<float> _float;
    std::vector<std::int16_t> _int16;
    EncodedBytes _encoded;
};

}  // namespace engine
