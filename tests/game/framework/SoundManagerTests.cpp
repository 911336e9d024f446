// The sound manager on the offline mixer: music by name, effect channels up to MaxSE, the volumes
// restored at start.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/framework/SoundManager.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/SaveWorld.h"

using Aquarium::SaveDataManager;
using Aquarium::Framework::SoundManager;

namespace {

// A mono clip at 48 kHz that holds one constant level, so its length follows from the sample
// count: the default second is 48000 samples, and the 2.0f used for effects gives 96000.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 1.0f, float level = 0.25f) {
    return std::make_shared<engine::AudioClip>(name, 48000, 1,
                                               std::vector<float>(static_cast<size_t>(48000 * seconds), level));
}

class SoundManagerTest : public testing::Test, public TestSupport::SaveWorld {
protected:
    // The save file and the preferences come from SaveWorld, a base class, so they exist before
    // this body runs. They are bound before the save manager is fetched and initialized, so that
    // it finds them in the container.
    SoundManagerTest() {
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&saveFile);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        audio.BindTo(rt.ProjectContainer());
        save = SaveDataManager::Instance();
        save->Initialize();
    }

    /// A scene holding one sound manager with these clips; runs its first frame.
    SoundManager* Start(std::vector<SoundManager::Clip> bgm, std::vector<SoundManager::Clip> se) {
        // The builder stays registered after Start returns, so the clip lists are captured by
        // copy; references to the parameters would dangle.
        rt.Scenes().Register("Tests/Sound", [&, bgm, se](engine::SceneBuild& build) {
            auto* sound = build.GetScene().CreateGameObject("SoundManager")->AddComponent<SoundManager>();
            sound->BGMList = bgm;
            sound->SEList = se;
            sound->audioMixer = &audio.Mixer();
            // The groups are made first because ExposeParameter takes the group each volume
            // belongs to. Parameter() later reads the volumes under these same two names.
            sound->audioMixerBgmGroup = audio.Mixer().AddGroup("BGM");
            sound->audioMixerSeGroup = audio.Mixer().AddGroup("SE");
            audio.Mixer().ExposeParameter("BGMVolume", sound->audioMixerBgmGroup);
            audio.Mixer().ExposeParameter("SEVolume", sound->audioMixerSeGroup);
        });
        rt.Scenes().LoadScene("Tests/Sound");
        // The tests check volumes and start tracks without another step, so whatever the manager
        // sets up on its first frame has to be done here.
        rt.Step(0.02f);
        return SoundManager::Instance();
    }
    float Parameter(const char* name) {
        // No test expects 99, so a lookup that leaves the value untouched also fails the caller's
        // comparison.
        float value = 99.0f;
        EXPECT_TRUE(audio.Mixer().GetFloat(name, value)) << name;
        return value;
    }

    // Members are destroyed in reverse order: the clock scope ends first, then the runtime goes,
    // and the audio system bound into its container goes last. Keep this order.
    engine::AudioSystem audio;
    engine::Runtime rt;
    engine::ScopedClock clockScope{clock};  // the world's clock, in this runtime
    SaveDataManager* save = nullptr;
};

TEST_F(SoundManagerTest, MusicPlaysByNameAndTheTrackPlayingIsNotRestarted) {
    // Two clips share a name, so only comparing pointers tells which of them was chosen.
    auto first = Clip("Underwater_Audio"), other = Clip("Moonlit_Reef"), twin = Clip("Underwater_Audio");
    SoundManager* sound = Start({first, other, twin}, {});
    engine::AudioSource* music = sound->BgmSource();
    ASSERT_NE(music, nullptr);

    sound->PlayBGM("Underwater_Audio", false);
    EXPECT_EQ(music->Clip(), first) << "the first clip of a name wins";
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(music->Loop());
    // Two floats per frame for 4800 frames; at 48000 frames a second the position should be near
    // 0.1, well above the 0.05 checked.
    std::vector<float> block(2 * 4800);
    audio.Mixer().Render(block.data(), 4800);  // a tenth of a second in
    float position = music->Time();
    EXPECT_GT(position, 0.05f);

    // The loop flag is the opposite of the first call's, so both a restart and a changed flag
    // would show.
    sound->PlayBGM("Underwater_Audio", true);
    EXPECT_FLOAT_EQ(music->Time(), position) << "not restarted";
    EXPECT_FALSE(music->Loop()) << "the loop flag of the playing track is left alone";

    // Called without a flag, PlayBGM loops.
    sound->PlayBGM("Moonlit_Reef");
    EXPECT_EQ(music->Clip(), other);
    EXPECT_TRUE(music->Loop());

    // An unknown name is logged and must not disturb the track already playing.
    sound->PlayBGM("No_Such_Track");
    EXPECT_TRUE(log.Has("bgm not found No_Such_Track"));
    EXPECT_EQ(music->Clip(), other);
    EXPECT_TRUE(music->IsPlaying());

    // Stopping also drops the clip. The next request names the very track that was stopped, the
    // case the rule against restarting must not swallow.
    sound->StopBGM();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->Clip(), nullptr);
    sound->PlayBGM("Moonlit_Reef");
    EXPECT_TRUE(music->IsPlaying()) << "after StopBGM the same track starts again";
}

// A host that fetches music on first play: the track asked for last plays when it comes, once
// fetched it is known, a stop before it comes keeps it silent, and a failed fetch is the usual error.
TEST_F(SoundManagerTest, AMissingTrackIsFetchedOnceAndTheLastOneAskedForPlaysWhenItComes) {
    SoundManager* sound = Start({}, {});
    engine::AudioSource* music = sound->BgmSource();
    ASSERT_NE(music, nullptr);
    // The callbacks are kept by name instead of being called, so the test decides when and in what
    // order tracks arrive, and each list's size counts the fetches.
    std::map<std::string, std::vector<std::function<void(SoundManager::Clip)>>> asked;
    sound->fetchBGM = [&](const std::string& name, std::function<void(SoundManager::Clip)> ready) {
        asked[name].push_back(std::move(ready));
    };

    sound->PlayBGM("Moonlit_Reef");
    sound->PlayBGM("Moonlit_Reef");
    sound->PlayBGM("Deep_Current", false);
    EXPECT_EQ(asked["Moonlit_Reef"].size(), 1u) << "one fetch per track under way";
    EXPECT_FALSE(music->IsPlaying());

    auto reef = Clip("Moonlit_Reef"), current = Clip("Deep_Current");
    // The replies come in the order asked, but Deep_Current is by now the latest wish.
    // Moonlit_Reef is therefore only remembered, which the request further down relies on.
    asked["Moonlit_Reef"][0](reef);
    EXPECT_FALSE(music->IsPlaying()) << "a track asked for earlier does not play over the later one";
    asked["Deep_Current"][0](current);
    EXPECT_EQ(music->Clip(), current);
    EXPECT_FALSE(music->Loop());

    sound->PlayBGM("Moonlit_Reef");  // fetched already: at once, no second fetch
    EXPECT_EQ(music->Clip(), reef);
    EXPECT_EQ(asked["Moonlit_Reef"].size(), 1u);

    sound->PlayBGM("Coral_Lullaby");
    sound->StopBGM();
    asked["Coral_Lullaby"][0](Clip("Coral_Lullaby"));
    EXPECT_FALSE(music->IsPlaying()) << "stopped before it came";

    sound->PlayBGM("Underwater_Audio");
    // A null clip is how the host reports a failed fetch.
    asked["Underwater_Audio"][0](nullptr);
    EXPECT_TRUE(log.Has("bgm not found Underwater_Audio"));
}

TEST_F(SoundManagerTest, EffectsUseAtMostMaxSEChannelsAndReuseIdleOnes) {
    SoundManager* sound = Start({}, {Clip("SE_Tap", 2.0f)});
    // The inner try checks the message and throws again, because EXPECT_THROW has to see the
    // exception itself. A missing effect throws, where missing music is only logged.
    EXPECT_THROW(
        try { sound->PlaySE("SE_Missing"); } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "SE_Missing not found");
            throw;
        },
        std::invalid_argument);

    // Nothing is rendered between the calls, so no two-second clip can finish and each call needs
    // a channel of its own. The eleventh finds all ten busy: it is logged and adds none.
    for (int i = 0; i < 10; ++i) sound->PlaySE("SE_Tap");
    EXPECT_EQ(sound->SeChannelCount(), 10u);
    sound->PlaySE("SE_Tap");
    EXPECT_TRUE(log.Has("SE AudioSource is full"));
    EXPECT_EQ(sound->SeChannelCount(), 10u);
}

TEST_F(SoundManagerTest, AnIdleEffectChannelIsReusedBeforeANewOneIsMade) {
    SoundManager* sound = Start({}, {Clip("SE_Tap", 2.0f)});
    sound->PlaySE("SE_Tap");
    sound->PlaySE("SE_Tap");
    EXPECT_EQ(sound->SeChannelCount(), 2u);
    // Both channels fall idle here but are kept. The next two calls take them, so the count stays
    // at 2, and only the third call makes a new one.
    sound->StopSE();
    sound->PlaySE("SE_Tap", true);
    sound->PlaySE("SE_Tap");
    EXPECT_EQ(sound->SeChannelCount(), 2u);
    sound->PlaySE("SE_Tap");
    EXPECT_EQ(sound->SeChannelCount(), 3u);
}

TEST_F(SoundManagerTest, VolumesComeFromThePreferencesAtStartOrMinusTwenty) {
    // Nothing was saved beforehand, so both volumes take the default.
    Start({}, {});
    EXPECT_FLOAT_EQ(Parameter("BGMVolume"), -20.0f);
    EXPECT_FLOAT_EQ(Parameter("SEVolume"), -20.0f);
}

TEST_F(SoundManagerTest, SavedVolumesAreCopiedIntoTheMixer) {
    // Saved before Start, since the volumes are read when the manager starts. Two different values
    // also show that the pair is not swapped.
    save->SaveSoundSetting(-40.0f, -5.5f);
    SoundManager* sound = Start({}, {});
    EXPECT_FLOAT_EQ(Parameter("BGMVolume"), -40.0f);
    EXPECT_FLOAT_EQ(Parameter("SEVolume"), -5.5f);
    // The advert pair and the environmental pair change nothing.
    sound->Suspend();
    sound->Resume();
    sound->PlayEnvironmentalSound();
    sound->StopEnvironmentalSound();
    EXPECT_FLOAT_EQ(Parameter("BGMVolume"), -40.0f);
}

}  // namespace
