#include "game/content/SoundContent.h"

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
#include "engine/resources/Resources.h"
#include "game/framework/SoundManager.h"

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

Framework::SoundManager* BuildSoundManager(engine::Scene& scene) {
    auto* sound = scene.CreateGameObject("SoundManager")->AddComponent<Framework::SoundManager>();
    for (const std::string& name : MusicTrackNames)
        if (auto clip = LoadClip(name, true)) sound->BGMList.push_back(clip);
    for (const std::string& name : SoundEffectNames)
        if (auto clip = LoadClip(name, false)) sound->SEList.push_back(clip);
    scene.AddBindings([sound](engine::Container& container) { WireMixer(container, *sound); });
    return sound;
}

}  // namespace Aquarium::Content
