#pragma once
// A component that plays clips into a mixer group: one main clip (Play, Stop, loop, IsPlaying) and
// any number of fire-and-forget one-shots on top.
//
// Routing: the output group decides the mixer. With no group set, the source plays into the Master
// group of the AudioMixer bound in the container (AudioSystem::BindTo binds it); with neither, Play
// logs a warning and stays silent.
// Warning: the mixer must outlive any Play call on its groups (the audio system lives for the run).
// Disabling or destroying the source stops everything it plays.
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixer;
class AudioMixerGroup;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    /// The main clip. Setting another clip stops the one playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    [[nodiscard]] const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }

    /// Whether the main clip starts over when it ends; applies to a clip already playing.
    void SetLoop(bool loop);
    [[nodiscard]] bool Loop() const { return _loop; }

    /// Linear volume 0..1 (values outside are clamped, NaN ignored); applies at once, one-shots included.
    void SetVolume(float volume);
    [[nodiscard]] float Volume() const { return _volume; }

    /// The mixer group the source plays into; takes effect at the next Play or PlayOneShot.
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { _outputGroup = group; }
    [[nodiscard]] AudioMixerGroup* OutputAudioMixerGroup() const { return _outputGroup; }

    /// Plays the main clip from its start (restarting it if it plays). Does nothing without a clip;
    /// warns and does nothing on a disabled source or one with no mixer.
    void Play();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// True while the main clip plays (one-shots do not count). A clip that does not loop stops
    /// by itself once the mixer has played its last frame.
    [[nodiscard]] bool IsPlaying() const;
    /// Playback position of the main clip in seconds (0 when it does not play).
    [[nodiscard]] float Time() const;

    /// Plays clip once on top of whatever plays, at Volume() * volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

protected:
    void Inject(Container& container) override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    // The mixer Play routes to, or nullptr after logging why not.
    AudioMixer* TargetMixer(const char* operation);

    std::shared_ptr<const AudioClip> _clip;
    bool _loop = false;
    float _volume = 1.0f;
    AudioMixerGroup* _outputGroup = nullptr;
    AudioMixer* _containerMixer = nullptr;
    std::shared_ptr<AudioVoice> _voice;
    std::vector<std::pair<std::shared_ptr<AudioVoice>, float>> _oneShots;  // voice, volume scale
};

}  // namespace engine
