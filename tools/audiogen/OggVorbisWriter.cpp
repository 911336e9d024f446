/*
 * Encodes interleaved float samples as a variable-bitrate Ogg Vorbis file. Samples are split by
 * channel into the analysis buffer, cut into blocks, compressed to packets and gathered into
 * pages, which go to a temporary file beside the target. Only a complete, closed file is renamed
 * to the requested path, so a failed encode leaves no partial result there.
 */
#include "tools/audiogen/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <filesystem>

namespace AudioGen {
namespace {

// The libvorbis encoder's state, released in one place whatever path the encode takes.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set once dsp and block are initialised; until then they hold indeterminate values that the
    // destructor must not clear.
    bool analysing = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        ogg_stream_init(&stream, 1);
    }
    ~Encoder() {
        ogg_stream_clear(&stream);
        if (analysing) {
            // Block goes before dsp, and info last, because each refers to the one after it.
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

bool WritePage(std::FILE* f, const ogg_page& page) {
    // A short header write skips the body; an empty body counts as written.
    return std::fwrite(page.header, 1, size_t(page.header_len), f) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), f) == size_t(page.body_len);
}

}  // namespace

bool OggVorbisWriter::Write(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
                            float quality, std::string& error) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, sampleRate, quality) != 0) {
        error = path + ": the encoder refuses " + std::to_string(channels) + " channels at " +
                std::to_string(sampleRate) + " Hz";
        return false;
    }
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.analysing = true;

    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = temp + ": cannot create the file";
        return false;
    }
    bool ok = true;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ok && ogg_stream_flush(&e.stream, &page)) ok = WritePage(f, page);  // audio starts on its own page

    // Whole frames only: 7 samples in 2 channels give 3 frames, and the last sample is dropped.
    const size_t frames = samples.size() / size_t(channels);
    size_t done = 0;
    bool ended = false;
    while (ok && !ended) {
        // 10000 frames go in as 4096, 4096, 1808 and then 0; empty input goes straight to the 0.
        const size_t chunk = std::min<size_t>(4096, frames - done);
        if (chunk > 0) {
            float** in = vorbis_analysis_buffer(&e.dsp, int(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c) in[c][i] = samples[(done + i) * size_t(channels) + size_t(c)];
        }
        vorbis_analysis_wrote(&e.dsp, int(chunk));  // 0 marks the end of the stream
        done += chunk;
        // One chunk may complete several blocks or none, as the encoder buffers input between
        // calls.
        while (ok && vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
                ogg_stream_packetin(&e.stream, &packet);
                // Yields only pages that are due; smaller remainders wait for later packets or the
                // final flush.
                while (ok && ogg_stream_pageout(&e.stream, &page)) {
                    ok = WritePage(f, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (chunk == 0) ended = true;
    }
    while (ok && ogg_stream_flush(&e.stream, &page)) ok = WritePage(f, page);
    // Closing comes first in the expression so it happens even after a failure; it also flushes
    // buffered data, so its own error counts.
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

}  // namespace AudioGen
