#pragma once
// Encodes interleaved float audio as an Ogg Vorbis file with libvorbis (variable bit rate).
// The stream's serial number is fixed, so the same samples always give the same bytes.
#include <string>
#include <vector>

namespace AudioGen {

class OggVorbisWriter {
public:
    /// Writes samples (channels 1 or 2) to path through a temporary file and a rename. quality is
    /// libvorbis's -0.1..1 scale. Returns false and sets error on failure.
    static bool Write(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
                      float quality, std::string& error);
};

}  // namespace AudioGen
