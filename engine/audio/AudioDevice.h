#pragma once
// The sound card: an SDL audio device in float32 stereo whose callback (on SDL's audio thread)
// renders an AudioMixer. Without a usable device the game runs silent, which it says once.
#include <string>

namespace engine {

class AudioMixer;

class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    /// Closes the device (waits for a callback in progress).
    ~AudioDevice();

    /// Opens the default device and starts rendering mixer, at the mixer's rate or the one the
    /// device grants (the mixer is told). On failure logs "audio: no audio device (<why>); the game
    /// runs silent" (once per device object) and returns false. Warning: mixer must outlive Close.
    bool Open(AudioMixer& mixer);
    /// Stops rendering and releases the device; safe when not open.
    void Close();
    [[nodiscard]] bool IsOpen() const { return _device != 0; }
    /// Pauses or resumes the callback (the mixer's voices keep their places).
    void SetPaused(bool paused);

    /// The SDL driver in use ("pulseaudio", "dummy", ...), empty when not open.
    [[nodiscard]] const std::string& DriverName() const { return _driver; }
    /// Frames per second granted by the device, 0 when not open.
    [[nodiscard]] int SampleRate() const { return _sampleRate; }

private:
    static void Callback(void* userdata, unsigned char* stream, int length);
    void ReportSilence(const std::string& why);

    unsigned _device = 0;  // SDL_AudioDeviceID
    bool _subsystemStarted = false;
    bool _silenceReported = false;
    int _sampleRate = 0;
    std::string _driver;
};

}  // namespace engine
