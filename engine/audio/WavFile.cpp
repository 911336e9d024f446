/*
 * Converts between RIFF/WAVE bytes and clips. Parse walks the chunks in file order, has
 * ParseFormat vet the fmt chunk, and builds the clip from the first data chunk after it: 16-bit
 * PCM is kept as integers, and other accepted formats go through DecodeSample to float. Encode
 * writes a fixed 44-byte header followed by the samples. Read and Write add the file handling
 * around these two.
 */
#include "engine/audio/WavFile.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioFileBytes.h"

namespace engine {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Assembles little-endian bytes one by one, so neither host byte order nor alignment matters: 44
// AC 00 00 in hex gives 44100. The top byte is widened to unsigned first, because shifting it as
// an int could reach the sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
// Writes exactly four characters, without a terminator, so the tag must have at least four.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));  // insert() trips a false g++ overflow warning
}

// The fields of a fmt chunk. Once ParseFormat returns true they agree with each other, and
// DecodeSample and Parse rely on that without checking again.
struct Format {
    std::uint16_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// One sample of `bits` at p, as a float in -1..1 (float data passes through).
float DecodeSample(const std::uint8_t* p, const Format& f) {
    if (f.code == FormatFloat) {
        double v;
        if (f.bits == 32) {
            float x;
            std::uint32_t u = ReadU32(p);
            std::memcpy(&x, &u, 4);
            v = x;
        } else {
            // ParseFormat admits float data of 32 or 64 bits, so this branch is the 64-bit one,
            // joined from two halves with the low half first.
            std::uint64_t u = ReadU32(p) | (std::uint64_t(ReadU32(p + 4)) << 32);
            std::memcpy(&v, &u, 8);
        }
        return std::isfinite(v) ? float(v) : 0.0f;  // a NaN would poison the whole mix
    }
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about
            // 0.99.
            return (float(p[0]) - 128.0f) / 128.0f;
        case 16:
            return float(std::int16_t(ReadU16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word and are shifted back down, which copies
            // the sign bit: FF FF FF in hex becomes -1, and 00 00 80 becomes -8388608, or -1.0
            // after scaling.
            std::int32_t v = std::int32_t((p[0] << 8) | (p[1] << 16) | (std::uint32_t(p[2]) << 24)) >> 8;
            return float(v) / 8388608.0f;
        }
        default:
            return float(double(std::int32_t(ReadU32(p))) / 2147483648.0);
    }
}

bool ParseFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "fmt chunk too short";
        return false;
    }
    f.code = ReadU16(p);
    f.channels = ReadU16(p + 2);
    // Dropping the top bit keeps the value within int; the range is checked below.
    f.sampleRate = int(ReadU32(p + 4) & 0x7FFFFFFF);
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    if (f.code == FormatExtensible) {
        // The code at offset 24 may be read only once the chunk is known to reach that far. It
        // replaces the extensible marker, so the checks below see the real format.
        if (size < 40) {
            error = "extensible fmt chunk too short";
            return false;
        }
        f.code = ReadU16(p + 24);  // first two bytes of the sub-format GUID
    }
    bool pcm = f.code == FormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool flt = f.code == FormatFloat && (f.bits == 32 || f.bits == 64);
    if (!pcm && !flt) {
        error = "unsupported sample format " + std::to_string(f.code) + " with " + std::to_string(f.bits) + " bits";
        return false;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = "unsupported channel count " + std::to_string(f.channels);
        return false;
    }
    if (f.sampleRate < 1000 || f.sampleRate > 384000) {
        error = "unsupported sample rate " + std::to_string(f.sampleRate);
        return false;
    }
    // Parse divides the data size by blockAlign but steps through it by bits / 8, so the two must
    // agree. Stereo at 24 bits needs 6; a zero cannot pass.
    if (f.blockAlign != f.channels * f.bits / 8) {
        error = "block size " + std::to_string(f.blockAlign) + " does not match the format";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> WavFile::Parse(const std::vector<std::uint8_t>& bytes, std::string name,
                                          std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    Format format;
    bool haveFormat = false;
    size_t pos = 12;
    // A whole 8-byte chunk header must fit, which also keeps `available` from going below zero.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        std::uint32_t size = ReadU32(chunk + 4);
        size_t available = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size > available) {
                error = "fmt chunk is truncated";
                return nullptr;
            }
            if (!ParseFormat(chunk + 8, size, format, error)) return nullptr;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the fmt chunk";
                return nullptr;
            }
            if (size > available) {
                error =
                    "data chunk is truncated (" + std::to_string(available) + " of " + std::to_string(size) + " bytes)";
                return nullptr;
            }
            // Rounds down, so a partial frame at the end is dropped: 10 bytes at 4 a frame give 2
            // frames.
            size_t frames = size / size_t(format.blockAlign);
            const int bytesPerSample = format.bits / 8;
            const std::uint8_t* data = chunk + 8;
            if (format.code == FormatPcm && format.bits == 16) {  // kept as it is: no conversion, half the memory
                std::vector<std::int16_t> samples(frames * format.channels);
                // An empty data chunk gives an empty vector, whose data() may be null: no copy then.
                if (!samples.empty()) std::memcpy(samples.data(), data, samples.size() * 2);
                if constexpr (std::endian::native == std::endian::big)
                    for (auto& v : samples) v = std::int16_t(ReadU16(reinterpret_cast<const std::uint8_t*>(&v)));
                return AudioClip::FromInt16(std::move(name), format.sampleRate, format.channels, std::move(samples));
            }
            std::vector<float> samples(frames * format.channels);
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = DecodeSample(data + i * bytesPerSample, format);
            return std::make_shared<AudioClip>(std::move(name), format.sampleRate, format.channels, std::move(samples));
        }
        if (size > available) break;           // a damaged chunk after which nothing can be found
        // A chunk of 5 bytes moves the position by 8 + 5 + 1 = 14. The size is widened first so
        // that the sum is not limited to 32 bits.
        pos += 8 + size_t(size) + (size & 1);  // chunks are padded to an even size
    }
    error = haveFormat ? "no data chunk" : "no fmt chunk";
    return nullptr;
}

std::shared_ptr<AudioClip> WavFile::Read(const std::string& path, std::string& error) {
    auto bytes = ReadAudioFileBytes(path, error);
    if (!bytes) return nullptr;
    std::string reason;
    auto clip = Parse(*bytes, std::filesystem::path(path).stem().string(), reason);
    if (!clip) error = path + ": " + reason;
    return clip;
}

std::vector<std::uint8_t> WavFile::Encode(const AudioClip& clip, WavSampleFormat format) {
    const bool asFloat = format == WavSampleFormat::Float32;
    const int bytesPerSample = asFloat ? 4 : 2;
    // A clip without channels is written as mono with no samples, which keeps the header fields
    // and the divisions below away from zero.
    const int channels = clip.Channels() > 0 ? clip.Channels() : 1;
    const size_t count = clip.Frames() * size_t(clip.Channels());
    const std::uint32_t dataSize = std::uint32_t(count * bytesPerSample);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize + 1);
    PutTag(out, "RIFF");
    // Counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
    // header, then the data. With 100 stereo Int16 frames the data is 400 bytes and this is 436.
    PutU32(out, 36 + dataSize + (dataSize & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, asFloat ? FormatFloat : FormatPcm);
    PutU16(out, std::uint16_t(channels));
    PutU32(out, std::uint32_t(clip.SampleRate()));
    // Bytes per second, then bytes per frame: 48000 Hz stereo Int16 gives 192000 and 4.
    PutU32(out, std::uint32_t(clip.SampleRate() * channels * bytesPerSample));
    PutU16(out, std::uint16_t(channels * bytesPerSample));
    PutU16(out, std::uint16_t(bytesPerSample * 8));
    PutTag(out, "data");
    PutU32(out, dataSize);
    const bool int16 = clip.GetStorage() == AudioClip::Storage::Int16;
    for (size_t i = 0; i < count; ++i) {
        // Splits the interleaved index: in stereo, 5 is frame 2, channel 1.
        const float s = clip.Sample(i / size_t(channels), int(i % size_t(channels)));
        if (int16 && !asFloat) {  // exact: no round trip through float
            PutU16(out, std::uint16_t(clip.Int16Samples()[i]));
        } else if (asFloat) {
            std::uint32_t u;
            std::memcpy(&u, &s, 4);
            PutU32(out, u);
        } else {
            // Uses the same 32768 scale as reading, so -1.0 gives -32768. 1.0 gives 32768, which
            // does not fit and is clamped to 32767; without the clamp the cast would turn it
            // negative.
            long v = std::lrint(double(s) * 32768.0);
            v = v < -32768 ? -32768 : (v > 32767 ? 32767 : v);
            PutU16(out, std::uint16_t(std::int16_t(v)));
        }
    }
    if (dataSize & 1) out.push_back(0);
    return out;
}

bool WavFile::Write(const std::string& path, const AudioClip& clip, WavSampleFormat format, std::string& error) {
    const std::vector<std::uint8_t> bytes = Encode(clip, format);
    // The temporary file is in the same folder as the target, so the rename need not cross file
    // systems.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closed before the check because closing flushes the last bytes, and a failure there must
        // count too. A failed open is caught by the same check.
        out.close();
        if (!out) {
            error = temp + ": cannot write the file";
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    // Until this succeeds, a file already at path is untouched; on failure just the temporary one
    // is removed.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = path + ": cannot replace the file: " + ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
