/*
 * Plays music through a single source and effects through a pool of sources that grows on demand,
 * looking clips up by name in dictionaries that Awake builds from the scene's lists. Inject has to
 * come before Start, because Load takes the stored volumes from the save store and writes them to
 * the mixer. A track missing from the dictionary can be fetched: the callback adds it and calls
 * PlayBGM again if it is still the wanted one.
 */
#include "game/framework/SoundManager.h"

#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Framework {

void SoundManager::Inject(engine::Container& container) {
    if (auto* store = SaveDataManager::Instance()) Construct(*store);
    if (!audioMixer) audioMixer = container.TryResolve<engine::AudioMixer>();
}

void SoundManager::Awake() {
    // A second manager leaves here before it adds a listener or a source, so the first one's music
    // is not doubled.
    if (Instance() != this) {
        engine::Object::Destroy(this);
        return;
    }
    GetGameObject().DontDestroyOnLoad();
    if (!engine::AudioListener::AnyActive()) GetGameObject().AddComponent<engine::AudioListener>();
    bgmSource = GetGameObject().AddComponent<engine::AudioSource>();
    bgmSource->SetOutputAudioMixerGroup(audioMixerBgmGroup);
    seSources.clear();
    bgmDict.clear();
    seDict.clear();
    for (auto& clip : BGMList)
        if (clip) bgmDict.emplace(clip->Name(), clip);  // the first clip of a name wins
    for (auto& clip : SEList)
        if (clip) seDict.emplace(clip->Name(), clip);
}

void SoundManager::Start() { Load(); }

void SoundManager::Load() {
    // Decibels, about a tenth of full amplitude; they stand when there is no save store.
    float bgm = -20.0f, se = -20.0f;
    if (_saveDataManager) _saveDataManager->LoadSoundSetting(bgm, se);
    if (!audioMixer) return;
    audioMixer->SetFloat(BGMVolumeKey, bgm);
    audioMixer->SetFloat(SEVolumeKey, se);
}

void SoundManager::PlayBGM(const std::string& bgmName, bool loop) {
    engine::Log::Info("PlayBGM name=" + bgmName);
    auto it = bgmDict.find(bgmName);
    if (it == bgmDict.end() && fetchBGM) {
        // Noted before the check for a fetch under way, so the latest request decides. If A and
        // then B are asked for while both are missing, A is only stored when it arrives and B
        // plays.
        _wantedBgm = bgmName;
        _wantedLoop = loop;
        if (_fetching[bgmName]) return;
        _fetching[bgmName] = true;
        std::weak_ptr<bool> alive = _alive;
        fetchBGM(bgmName, [this, alive, bgmName](Clip clip) {
            if (alive.expired()) return;  // the manager went while the track was on its way
            // Erased on failure too, so a later request for the name can fetch again.
            _fetching.erase(bgmName);
            if (!clip) {
                engine::Log::Error("bgm not found " + bgmName);
                return;
            }
            BGMList.push_back(clip);
            // Stored under the requested name, not the clip's own, so the PlayBGM call below finds
            // it and does not fetch again.
            bgmDict.emplace(bgmName, clip);
            if (_wantedBgm == bgmName) PlayBGM(bgmName, _wantedLoop);
        });
        return;
    }
    if (it == bgmDict.end()) {
        engine::Log::Error("bgm not found " + bgmName);
        return;
    }
    _wantedBgm = bgmName;
    if (!bgmSource) return;
    if (bgmSource->Clip() == it->second) return;
    bgmSource->Stop();
    bgmSource->SetClip(it->second);
    bgmSource->Play();
    bgmSource->SetLoop(loop);
}

void SoundManager::StopBGM() {
    _wantedBgm.clear();  // a track still on its way stays silent when it comes
    if (!bgmSource) return;
    bgmSource->Stop();
    // PlayBGM ignores a request for the clip already set; without this, the same track could not
    // be started again after a stop.
    bgmSource->SetClip(nullptr);
}

void SoundManager::PlaySE(const std::string& seName, bool loop) {
    auto it = seDict.find(seName);
    if (it == seDict.end()) throw std::invalid_argument(seName + " not found");
    ++_effectRequests;
    engine::AudioSource* channel = nullptr;
    // The first idle source is reused, and a new one is added only when all are busy. With MaxSE
    // at 10, an eleventh effect at the same time is dropped with a log line.
    for (auto* s : seSources)
        if (!s->IsPlaying()) {
            channel = s;
            break;
        }
    if (!channel) {
        if (static_cast<int>(seSources.size()) >= MaxSE) {
            engine::Log::Info("SE AudioSource is full");
            return;
        }
        channel = GetGameObject().AddComponent<engine::AudioSource>();
        channel->SetOutputAudioMixerGroup(audioMixerSeGroup);
        seSources.push_back(channel);
    }
    channel->SetClip(it->second);
    channel->SetLoop(loop);
    channel->Play();
}

void SoundManager::StopSE() {
    for (auto* s : seSources) s->Stop();
}

}  // namespace Aquarium::Framework
