#pragma once
// One playback of a clip inside a mixer: what an AudioSource starts with Play or PlayOneShot.
//
// Threads: the owner (main thread) and the mixer (audio thread) both hold the voice. The controls
// the main thread may change while it plays (volume, loop, stop) are atomics; the read position
// belongs to the audio thread and is published after every block. A restart is a new voice, so
// nothing ever rewinds a voice under the audio thread's feet.
//
// A Vorbis clip is decoded by the voice itself, a window of frames at a time on the audio thread;
// the decoder is opened and its first window decoded when the voice is made (main thread), so
// the first block costs no more than any other.
#include <atomic>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixerGroup;
class OggVorbisStream;

class AudioVoice {
public:
    /// A voice of clip (not empty) routed to group, at linear volume (0..1).
    AudioVoice(std::shared_ptr<const AudioClip> clip, const AudioMixerGroup* group, float volume, bool loop);
    ~AudioVoice();

    /// False when the clip cannot be played (a Vorbis stream that no longer decodes).
    [[nodiscard]] bool Valid() const { return _valid; }
    /// Ends the playback; the mixer drops the voice at its next block. Safe from any thread.
    void Stop() { _stopped.store(true, std::memory_order_relaxed); }
    /// True until stopped or, for a voice that does not loop, until the clip has played out.
    [[nodiscard]] bool IsPlaying() const {
        return !_stopped.load(std::memory_order_relaxed) && !_finished.load(std::memory_order_acquire);
    }
    void SetVolume(float volume) { _volume.store(volume, std::memory_order_relaxed); }
    [[nodiscard]] float Volume() const { return _volume.load(std::memory_order_relaxed); }
    /// Takes effect at once: a looping voice switched off plays to the end of the current pass.
    void SetLoop(bool loop) { _loop.store(loop, std::memory_order_relaxed); }
    [[nodiscard]] bool Loop() const { return _loop.load(std::memory_order_relaxed); }
    /// The read position in seconds of the clip, as of the last rendered block.
    [[nodiscard]] double Time() const {
        return _position.load(std::memory_order_relaxed) / double(_clip->SampleRate());
    }

    [[nodiscard]] const AudioClip& Clip() const { return *_clip; }
    [[nodiscard]] const AudioMixerGroup* Group() const { return _group; }

    /// Audio thread: adds frames of this voice, scaled by gain, to interleaved stereo out, reading
    /// the clip `step` clip frames per output frame. Returns false once the voice is done.
    bool MixInto(float* out, int frames, double step, float gain);

private:
    template <class Reader>
    bool MixWith(Reader& reader, float* out, int frames, double step, float gain);
    // Frame i of the Vorbis clip into left/right, decoding forward (or rewinding) as needed.
    // False when the stream ends before the clip's stated length.
    bool StreamFrame(size_t i, float& left, float& right);
    friend struct VorbisReader;

    std::shared_ptr<const AudioClip> _clip;
    const AudioMixerGroup* _group;
    std::atomic<float> _volume;
    std::atomic<bool> _loop;
    std::atomic<bool> _stopped{false};
    std::atomic<bool> _finished{false};
    std::atomic<double> _position{0.0};  // in clip frames; written by the audio thread only
    bool _valid = true;

    // Vorbis clips only; audio thread after construction.
    std::unique_ptr<OggVorbisStream> _stream;
    std::vector<float> _window;  // decoded frames [_windowStart, _windowStart + _windowFrames)
    size_t _windowStart = 0;
    size_t _windowFrames = 0;
    float _first[2] = {0.0f, 0.0f};  // frame 0, which the last frame of a loop blends into
};

}  // namespace engine
