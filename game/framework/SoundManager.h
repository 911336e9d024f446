#pragma once
// Plays the background music (one track at a time) and short effects (up to MaxSE at once).
// Clips are known by their names; both channels go through the mixer, whose exposed parameters
// "BGMVolume" and "SEVolume" carry the volumes in decibels, restored from the preferences at start.
#include <cstdint>
#include <functional>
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
    /// Where a track missing from BGMList comes from when one is asked for (a browser page fetches
    /// the music on first play): it calls ready with the clip, or nullptr, later on the main loop.
    /// Unset: a missing track is an error at once.
    std::function<void(const std::string& name, std::function<void(Clip)> ready)> fetchBGM;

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
    // The track last asked for while it was being fetched: the one that plays when it arrives.
    std::string _wantedBgm;
    bool _wantedLoop = true;
    std::map<std::string, bool> _fetching;                        // names under way
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // the fetches' callbacks check it
};

}  // namespace Aquarium::Framework
