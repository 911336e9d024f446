/*
 * Adds one clip to an interleaved stereo buffer, resampled by linear interpolation. MixInto picks
 * a reader for the clip's storage and passes it to MixWith, the one loop that steps the position,
 * wraps or ends it, and blends neighbouring frames. Readers hide sample format and channel count;
 * mono goes to both sides. The Vorbis reader goes through StreamFrame, which slides a window of
 * decoded frames forward and rewinds the decoder when asked for an earlier frame. The constructor
 * has to fill the first window before any mixing.
 */
#include "engine/audio/AudioVoice.h"

#include <cmath>
#include <string>

#include "engine/audio/OggVorbisStream.h"

namespace engine {
namespace {

constexpr int WindowFrames = 2048;  // about 43 ms at 48 kHz: a few decoder blocks a refill

struct FloatReader {
    const float* s;
    bool stereo;
    bool Frame(size_t i, float& l, float& r) const {
        if (stereo) {
            l = s[2 * i];
            r = s[2 * i + 1];
        } else {
            l = r = s[i];
        }
        return true;
    }
};

struct Int16Reader {
    const std::int16_t* s;
    bool stereo;
    bool Frame(size_t i, float& l, float& r) const {
        // Maps -32768 to exactly -1 and 32767 to just under 1.
        constexpr float Scale = 1.0f / 32768.0f;
        if (stereo) {
            l = float(s[2 * i]) * Scale;
            r = float(s[2 * i + 1]) * Scale;
        } else {
            l = r = float(s[i]) * Scale;
        }
        return true;
    }
};

}  // namespace

// Sits outside the unnamed namespace because the friend declaration in AudioVoice names
// engine::VorbisReader; that is what opens the private StreamFrame to it.
struct VorbisReader {
    AudioVoice& voice;
    bool Frame(size_t i, float& l, float& r) const { return voice.StreamFrame(i, l, r); }
};

AudioVoice::AudioVoice(std::shared_ptr<const AudioClip> clip, const AudioMixerGroup* group, float volume, bool loop)
    : _clip(std::move(clip)), _group(group), _volume(volume), _loop(loop) {
    if (_clip->GetStorage() != AudioClip::Storage::Vorbis) return;
    std::string error;
    _stream = OggVorbisStream::Open(_clip->Encoded(), error);
    _window.resize(size_t(WindowFrames) * size_t(_clip->Channels()));
    // Read writes the stream's channel count per frame but the window is sized by the clip's, so a
    // mismatch must not reach Read. It leaves _windowFrames at 0, and the voice invalid, just as a
    // failed Open does.
    if (_stream && _stream->Channels() == _clip->Channels())
        _windowFrames = size_t(_stream->Read(_window.data(), WindowFrames));
    _valid = _windowFrames > 0;
    if (!_valid) return;
    _first[0] = _window[0];
    _first[1] = _window[_clip->Channels() == 2 ? 1 : 0];
}

AudioVoice::~AudioVoice() = default;

bool AudioVoice::StreamFrame(size_t i, float& left, float& right) {
    // With a step below 1, several output frames can blend the last frame with frame 0. Rewinding
    // for each would throw away the window that still holds the last frame.
    if (i == 0 && _windowStart > 0) {  // the loop's join: frame 0 is kept, no rewind needed yet
        left = _first[0];
        right = _first[1];
        return true;
    }
    if (i < _windowStart) {  // the position wrapped: start the stream again
        if (!_stream->Rewind()) return false;
        _windowStart = 0;
        _windowFrames = 0;
    }
    // Windows that are passed over must still be decoded. If each Read fills 2048 frames, asking
    // for frame 5000 from an empty window at 0 moves the start to 2048, then 4096, where k counts
    // from frame 904.
    while (i >= _windowStart + _windowFrames) {
        _windowStart += _windowFrames;
        _windowFrames = size_t(_stream->Read(_window.data(), WindowFrames));
        if (_windowFrames == 0) return false;
    }
    const size_t k = (i - _windowStart) * size_t(_clip->Channels());
    left = _window[k];
    right = _window[_clip->Channels() == 2 ? k + 1 : k];
    return true;
}

bool AudioVoice::MixInto(float* out, int frames, double step, float gain) {
    if (_stopped.load(std::memory_order_relaxed) || !_valid) return false;
    const AudioClip& clip = *_clip;
    const bool stereo = clip.Channels() == 2;
    switch (clip.GetStorage()) {
        case AudioClip::Storage::Float32: {
            FloatReader reader{clip.FloatSamples().data(), stereo};
            return MixWith(reader, out, frames, step, gain);
        }
        case AudioClip::Storage::Int16: {
            Int16Reader reader{clip.Int16Samples().data(), stereo};
            return MixWith(reader, out, frames, step, gain);
        }
        case AudioClip::Storage::Vorbis: {
            VorbisReader reader{*this};
            return MixWith(reader, out, frames, step, gain);
        }
    }
    return false;
}

template <class Reader>
bool AudioVoice::MixWith(Reader& reader, float* out, int frames, double step, float gain) {
    // A stream may hold a few frames fewer than its last page states: its end is wherever it ends.
    size_t length = _clip->Frames();
    double pos = _position.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        if (pos >= double(length)) {
            if (!_loop.load(std::memory_order_relaxed)) {
                _position.store(double(length), std::memory_order_relaxed);
                // Released after the position is stored, so a thread that sees the voice finished
                // through IsPlaying also sees the final position.
                _finished.store(true, std::memory_order_release);
                return false;
            }
            pos = std::fmod(pos, double(length));  // wraps without a gap: the loop is seamless
        }
        // At position 10.25 this gives frame 10 and a fraction of 0.25: three quarters of frame 10
        // plus one quarter of frame 11.
        const size_t a = size_t(pos);
        const float frac = float(pos - double(a));
        // The frame after the last one is the first when looping, so interpolation joins the ends.
        const size_t b = a + 1 < length ? a + 1 : (_loop.load(std::memory_order_relaxed) ? 0 : a);
        float la, ra, lb, rb;
        if (!reader.Frame(a, la, ra) || !reader.Frame(b, lb, rb)) {
            length = a;  // the stream ended early: treat this frame as the end
            pos = double(length);
            // A looping retry with length 0 would take fmod by zero.
            if (length == 0) {
                _finished.store(true, std::memory_order_release);
                return false;
            }
            // Nothing was written for this output frame, so it is tried again: the shortened
            // length now ends the voice or wraps it to frame 0.
            --i;
            continue;
        }
        // Added, not assigned, so what is already in the buffer stays in the mix.
        out[2 * i] += (la + (lb - la) * frac) * gain;
        out[2 * i + 1] += (ra + (rb - ra) * frac) * gain;
        pos += step;
    }
    _position.store(pos, std::memory_order_relaxed);
    if (pos >= double(length) && !_loop.load(std::memory_order_relaxed)) {
        _finished.store(true, std::memory_order_release);  // the last frame was just played
        return false;
    }
    return true;
}

}  // namespace engine
