#pragma once
// Reading Ogg Vorbis files. A file becomes a Vorbis clip that keeps the encoded bytes and is
// decoded while it plays (see AudioClip); Decode turns such a clip into samples at once, for
// short sounds and for analysis. Errors are returned as text naming the file and the reason.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class OggVorbisFile {
public:
    /// Checks an encoded file held in memory and makes a streamed clip named `name` of it.
    /// Returns nullptr and sets error when it is not a mono or stereo Vorbis stream.
    static std::shared_ptr<AudioClip> Parse(std::vector<std::uint8_t> bytes, std::string name, std::string& error);
    /// Reads a file into a streamed clip named after the file without folder and extension.
    /// Returns nullptr and sets error ("<path>: <reason>") when it is missing or malformed.
    static std::shared_ptr<AudioClip> Read(const std::string& path, std::string& error);
    /// Decodes a whole Vorbis clip into a Float32 clip of the same name; nullptr for another form.
    static std::shared_ptr<AudioClip> Decode(const AudioClip& clip);
};

}  // namespace engine
