/*
 * Connects an AudioMixer to SDL, which pulls audio from its own thread. Open starts the audio
 * subsystem, opens the device paused, gives the mixer the granted rate and then unpauses, after
 * which Callback asks the mixer for each block. Close undoes this in reverse order, and a non-zero
 * _device is what marks the device as open.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {

AudioDevice::~AudioDevice() { Close(); }

void AudioDevice::Callback(void* userdata, unsigned char* stream, int length) {
    // SDL gives the length in bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024
    // frames.
    static_cast<AudioMixer*>(userdata)->Render(reinterpret_cast<float*>(stream), length / int(2 * sizeof(float)));
}

void AudioDevice::ReportSilence(const std::string& why) {
    // The flag is not cleared by Close, so repeated failed attempts to open log one warning.
    if (_silenceReported) return;
    _silenceReported = true;
    Log::Warning("audio: no audio device (" + why + "); the game runs silent");
}

bool AudioDevice::Open(AudioMixer& mixer) {
    // An open device keeps its first mixer; passing another one here changes nothing until Close.
    if (IsOpen()) return true;
    if (!_subsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ReportSilence(SDL_GetError());
            return false;
        }
        _subsystemStarted = true;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // ~21 ms at 48 kHz: calm music needs no lower latency
    want.callback = &AudioDevice::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // Format and channel count stay fixed (SDL converts); only the rate and block size may differ.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0) {
        // The error text is read before the subsystem quits, as later SDL calls may replace it.
        ReportSilence(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
        return false;
    }
    mixer.SetSampleRate(have.freq);  // before the first callback: the device starts paused
    _device = id;
    _sampleRate = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    Log::Info("audio: " + _driver + " device at " + std::to_string(have.freq) + " Hz");
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void AudioDevice::Close() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
        _sampleRate = 0;
        _driver.clear();
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
    }
}

void AudioDevice::SetPaused(bool paused) {
    if (_device != 0) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

}  // namespace engine
