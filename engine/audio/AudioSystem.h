#pragma once
// The game's audio: one output mixer and the device that plays it. The program makes one, calls
// Start, and binds it in the project container with BindTo, so components reach it by injection
// (AudioSource finds the mixer there; the sound manager resolves AudioSystem or AudioMixer).
// It is not a global: tests make their own mixer, or their own AudioSystem with no device.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/reactive/Subscription.h"

namespace engine {

class Container;

class AudioSystem {
public:
    /// The fixed gain after the groups. A volume setting is an honest attenuation: at 0 dB (the top
    /// of a slider) a track mastered to -16 LUFS plays at its own level, its densest peaks just
    /// reaching the limiter, and every step below it is heard as a step. This small lift lets the
    /// limiter take only the tallest peaks at the top (about a tenth of a percent of the time, under
    /// 1 dB); much more and it would hold the music down for whole phrases, squashing it.
    static constexpr float MasterGainDecibels = 2.0f;

    /// A mixer with its Master group and the master gain; no device yet.
    AudioSystem() { _mixer.SetMasterGain(MasterGainDecibels); }
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    /// Closes the device before the mixer goes.
    ~AudioSystem() { Shutdown(); }

    /// Opens the audio device. False when there is none: the game runs silent (logged once) and,
    /// if a Runtime is alive, the mixer is advanced by game time instead, so clips still end and
    /// their sources stop playing as they would with sound.
    bool Start();
    /// Closes the device (or stops the silent clock); the mixer stays usable offline.
    void Shutdown();
    /// Pauses playback while the application is in the background.
    void SetPaused(bool paused);
    /// Advances the mixer by seconds without output (what the silent clock does each frame).
    void AdvanceSilently(double seconds);

    [[nodiscard]] AudioMixer& Mixer() { return _mixer; }
    [[nodiscard]] AudioDevice& Device() { return _device; }

    /// Binds this system and its mixer in container. Warning: the system must outlive the container's use.
    void BindTo(Container& container);

private:
    AudioMixer _mixer;
    AudioDevice _device;
    Subscription _silentClock;
    bool _paused = false;
    double _pendingFrames = 0.0;  // fraction of a frame carried to the next silent advance
};

}  // namespace engine
