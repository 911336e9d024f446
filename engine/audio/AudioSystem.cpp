/*
 * Ties the mixer to the device and keeps playback moving when no device opens. In that case Start
 * registers a frame callback that renders blocks into a scratch buffer and discards them, so
 * voices still reach their end.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"

namespace engine {

bool AudioSystem::Start() {
    if (_device.Open(_mixer)) return true;
    if (Runtime::HasCurrent() && !_silentClock.IsActive())
        _silentClock = Runtime::Current().AddFrameCallback(FramePhase::AfterUpdate,
                                                           [this] { AdvanceSilently(Time::DeltaTime()); });
    return false;
}

void AudioSystem::Shutdown() {
    // The callback captures this, so it must be gone before the object is.
    _silentClock.Dispose();
    _device.Close();
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
    _device.SetPaused(paused);
}

void AudioSystem::AdvanceSilently(double seconds) {
    if (_paused || !(seconds > 0.0)) return;
    // Rendering takes whole frames, so the rest is carried over: 333.4 pending frames render 333
    // and keep 0.4.
    _pendingFrames += seconds * _mixer.SampleRate();
    constexpr int Block = 1024;
    std::vector<float> scratch(2 * Block);
    while (_pendingFrames >= 1.0) {
        const int frames = int(std::min<double>(Block, _pendingFrames));
        _mixer.Render(scratch.data(), frames);
        _pendingFrames -= frames;
    }
}

void AudioSystem::BindTo(Container& container) {
    container.BindInstance<AudioSystem>(this);
    container.BindInstance<AudioMixer>(&_mixer);
}

}  // namespace engine
