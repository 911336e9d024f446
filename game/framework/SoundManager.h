#pragma once
// Plays the background music (one track at a time) and short effects (up to MaxSE at once).
// Clips are known by their names; both channels go through the mixer, whose exposed parameters
// "BGMVolume" and "SEVolume" carry the volumes in decibels, restored from the preferences at start.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/util/SingletonComponent.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::Framework {

class SoundManager : public SingletonComponent<SoundManager> {
public:
    static constexpr const char* FullTypeName = "Aquarium.Framework.SoundManager";
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Set in the scene.
    engine::AudioMixer* audioMixer = nullptr;  // falls back to the container's mixer
    std::vector<Clip> BGMList;
    std::vector<Clip> SEList;
    engine::AudioMixerGroup* audioMixerBgmGroup = nullptr;
    engine::AudioMixerGroup* audioMixerSeGroup = nullptr;
    int MaxSE = 10;
    const std::string BGMVolumeKey = "BGMVolume";
    const std::string SEVolumeKey = "SEVolume";

protected:
    void Inject(engine::Container& container) override;

public:
    /// Injection: keeps the save store.
    void Construct(SaveDataManager& saveDataManager) { _saveDataManager = &saveDataManager; }

protected:
    void Awake() override;
    void Start() override;

public:
    /// Plays the named track; the one already playing is not restarted. An unknown name logs an error.
    void PlayBGM(const std::string& bgmName, bool loop = true);
    /// Stops the music channel and clears its clip.
    void StopBGM();
    /// Plays the named effect on a free channel; an unknown name throws std::invalid_argument.
    void PlaySE(const std::string& seName, bool loop = false);
    /// Stops every effect channel.
    void StopSE();
    void PlayEnvironmentalSound() {}
    void StopEnvironmentalSound() {}
    void Suspend() {}
    void Resume() {}

    /// The music channel (for tests and the settings screen).
    [[nodiscard]] engine::AudioSource* BgmSource() const { return bgmSource; }
    [[nodiscard]] size_t SeChannelCount() const { return seSources.size(); }
    /// How many known effects PlaySE was asked for so far, dropped ones too: lets a caller tell
    /// whether an action already answered with a sound of its own.
    [[nodiscard]] std::uint64_t EffectRequests() const { return _effectRequests; }

private:
    void Load();

    engine::AudioSource* bgmSource = nullptr;
    std::vector<engine::AudioSource*> seSources;
    std::map<std::string, Clip> bgmDict;
    std::map<std::string, Clip> seDict;
    SaveDataManager* _saveDataManager = nullptr;
    std::uint64_t _effectRequests = 0;
};

}  // namespace Aquarium::Framework
