#pragma once
// A bus of an AudioMixer: sources routed to it are scaled by its level and by the levels of every
// group above it up to "Master". Groups are made and owned by their mixer and live as long as it.
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    [[nodiscard]] const std::string& Name() const { return _name; }
    /// The group this one feeds into; nullptr for the mixer's Master group.
    [[nodiscard]] AudioMixerGroup* Parent() const { return _parent; }
    /// The mixer that owns this group.
    [[nodiscard]] AudioMixer& Mixer() const { return *_mixer; }

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent, int index)
        : _mixer(mixer), _name(std::move(name)), _parent(parent), _index(index) {}

    AudioMixer* _mixer;
    std::string _name;
    AudioMixerGroup* _parent;
    int _index;              // position in the mixer's group list; parents come first
    float _volumeDb = 0.0f;  // read and written under the mixer's lock only
};

}  // namespace engine
