#pragma once
// Reads a whole audio file into memory for the WAV and Ogg Vorbis readers.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The file's bytes, or nullopt with `error` naming the path and what failed.
inline std::optional<std::vector<std::uint8_t>> ReadAudioFileBytes(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return std::nullopt;
    }
    // One read of the whole file: a byte-wise stream copy costs more than decoding the headers.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(size > 0 ? size_t(size) : 0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        error = path + ": cannot read the file";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
