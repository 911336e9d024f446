#include "game/content/SoundContent.h"

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/OggVorbisFile.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/resources/FileSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "game/framework/GameSounds.h"
#include "game/framework/SoundManager.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Content {
namespace {

// Clips are read from disk once per run and then shared through the resources. Music is Ogg
// Vorbis and stays encoded in memory (each playback decodes as it goes); effects are 16-bit WAV,
// kept as they are.
std::shared_ptr<const engine::AudioClip> LoadClip(const std::string& name, bool music) {
    const std::string path = "Audio/" + name;
    if (auto cached = engine::Resources::Load<engine::AudioClip>(path)) return cached;
    std::string error;
    const std::string file = engine::Resources::AssetPath("audio/" + name + (music ? ".ogg" : ".wav"));
    std::shared_ptr<engine::AudioClip> clip =
        music ? engine::OggVorbisFile::Read(file, error) : engine::WavFile::Read(file, error);
    if (!clip) {
        engine::Log::Error("SoundContent: " + error);
        return nullptr;
    }
    engine::Resources::Register<engine::AudioClip>(path, clip);
    return clip;
}

// A host that keeps the music out of the first download (a browser page) fetches each track the
// first time it is asked for; its file is read once it has come.
void FetchMusic(const std::string& name, std::function<void(Framework::SoundManager::Clip)> ready) {
    engine::FileSystem::Current().FetchAsset("audio/" + name + ".ogg",
                                             [name, ready](bool ok) { ready(ok ? LoadClip(name, true) : nullptr); });
}

bool MusicOnDemand(const std::string& name) {
    const engine::FileSystem& files = engine::FileSystem::Current();
    return files.FetchesAssets() && !std::filesystem::exists(files.AssetPath("audio/" + name + ".ogg"));
}

void WireMixer(engine::Container& container, Framework::SoundManager& sound) {
    auto* mixer = container.TryResolve<engine::AudioMixer>();
    if (!mixer) {
        engine::Log::Warning("SoundContent: no audio mixer is bound; the game plays silent");
        return;
    }
    engine::AudioMixerGroup* bgm = mixer->AddGroup(BgmGroupName);
    engine::AudioMixerGroup* se = mixer->AddGroup(SeGroupName);
    // A second load of the scene finds both already exposed on the same groups.
    mixer->ExposeParameter(BgmVolumeParameter, bgm);
    mixer->ExposeParameter(SeVolumeParameter, se);
    sound.audioMixer = mixer;
    sound.audioMixerBgmGroup = bgm;
    sound.audioMixerSeGroup = se;
}

}  // namespace

void ActionSounds::Start() {
    // A later copy of the game scene brings its own sound manager, which removes itself: so does this.
    Framework::SoundManager* instance = Framework::SoundManager::Instance();
    if (!instance || &instance->GetGameObject() != &GetGameObject()) {
        engine::Object::Destroy(this);
        return;
    }
    _hooked = true;
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        _money = save->GetMoney();
        Own(save->MoneyUpdated.Add([this] { OnMoneyUpdated(); }));
    }
    engine::Button::SetClickHook([this](engine::Button&, const std::function<void()>& runHandlers) {
        auto* sound = Framework::SoundManager::Instance();
        // Clicks inside clicks (a handler pressing another button from code) count as the outer one.
        if (_inClick) {
            runHandlers();
            return;
        }
        _inClick = true;
        _moneyRoseInClick = false;
        _requestsAtClick = sound ? sound->EffectRequests() : 0;
        struct EndClick {
            bool& inClick;
            ~EndClick() { inClick = false; }  // also when a handler throws
        } end{_inClick};
        runHandlers();
        sound = Framework::SoundManager::Instance();
        // A click that sounded nothing of its own: diamonds it paid out are the reward sound, else a plain press.
        if (sound && sound->EffectRequests() == _requestsAtClick)
            Framework::PlayGameSound(_moneyRoseInClick ? Framework::RewardSoundName : Framework::ButtonSoundName);
    });
}

void ActionSounds::OnDestroy() {
    if (_hooked) engine::Button::SetClickHook({});
}

void ActionSounds::OnMoneyUpdated() {
    SaveDataManager* save = SaveDataManager::Instance();
    if (!save) return;
    const std::int32_t money = save->GetMoney();
    const bool rose = money > _money;
    _money = money;
    if (!rose) return;
    // Within a click the sound waits for the click's end: a purchase that pays out diamonds sounds
    // its own effect, whether before or after the balance moves.
    if (_inClick) {
        _moneyRoseInClick = true;
        return;
    }
    Framework::PlayGameSound(Framework::RewardSoundName);
}

void OpenSound::OnEnable() { Framework::PlayGameSound(Framework::OpenSoundName); }

Framework::SoundManager* BuildSoundManager(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateGameObject("SoundManager");
    auto* sound = object->AddComponent<Framework::SoundManager>();
    object->AddComponent<ActionSounds>();
    for (const std::string& name : MusicTrackNames) {
        if (MusicOnDemand(name)) continue;  // fetched on first play
        if (auto clip = LoadClip(name, true)) sound->BGMList.push_back(clip);
    }
    if (engine::FileSystem::Current().FetchesAssets()) sound->fetchBGM = FetchMusic;
    for (const std::string& name : SoundEffectNames)
        if (auto clip = LoadClip(name, false)) sound->SEList.push_back(clip);
    scene.AddBindings([sound](engine::Container& container) { WireMixer(container, *sound); });
    return sound;
}

}  // namespace Aquarium::Content
