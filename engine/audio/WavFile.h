#pragma once
// Reading and writing RIFF/WAVE files: PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits,
// mono or stereo. Reading checks every size against the bytes really present, so a truncated or
// garbage file gives an error, never a read past the end. Errors are returned as text naming the
// file and the reason; the caller decides whether to log and how to fall back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// How samples are stored in a written file.
enum class WavSampleFormat { Int16, Float32 };

class WavFile {
public:
    /// Decodes a whole file held in memory; the clip gets `name`. Returns nullptr and sets error on
    /// a malformed or unsupported file.
    static std::shared_ptr<AudioClip> Parse(const std::vector<std::uint8_t>& bytes, std::string name,
                                            std::string& error);
    /// Reads a file; the clip is named after the file without folder and extension. Returns nullptr
    /// and sets error ("<path>: <reason>") when the file is missing or malformed.
    static std::shared_ptr<AudioClip> Read(const std::string& path, std::string& error);

    /// Encodes a clip as a complete file. Int16 rounds and clips samples to the 16-bit range.
    static std::vector<std::uint8_t> Encode(const AudioClip& clip, WavSampleFormat format);
    /// Writes a clip to path through a temporary file and a rename, so an interrupted write never
    /// leaves a half file under the final name. Returns false and sets error on failure.
    static bool Write(const std::string& path, const AudioClip& clip, WavSampleFormat format, std::string& error);
};

}  // namespace engine
