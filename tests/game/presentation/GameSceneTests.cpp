// The game scene's bootstrap: a minimal game scene (catalogue, installer, backgrounds, population,
// daily bonus, sound manager on the offline mixer) loaded the way the program loads it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/CreatureChanger.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/Homing.h"
#include "game/domain/JellyfishController.h"
#include "game/domain/JellyfishDisplayController.h"
#include "game/domain/PointOverUIChecker.h"
#include "game/domain/ShopData.h"
#include "game/domain/TapController.h"
#include "game/framework/SoundManager.h"
#include "game/presentation/AquariumInstaller.h"
#include "game/presentation/GameScene.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveWorld.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

using Aquarium::SaveDataManager;
using Aquarium::Domain::DailyBonus;
using Aquarium::Domain::JellyfishController;
using Aquarium::Framework::SoundManager;
using Aquarium::Presentation::GameScene;

namespace {

// The constructor registers BuildScene under this path and StartGameScene loads it by the same
// path.
constexpr const char* GameScenePath = "Aquarium/Scenes/Game";
// The day as one number, year * 10000 + month * 100 + day: 2025-03-07 gives 20250307. It has to
// match the local date the fixture's constructor puts on the clock.
constexpr int Today = 20250307;
// A power of two, so that 64 frames make exactly the bootstrap's one second.
constexpr float Dt = 1.0f / 64.0f;
constexpr int FramesPerSecond = 64;

/// A component of the default execution order that looks at the day in its Start, as the daily
/// bonus dialog does, and again in its first Update.
class DayProbe : public engine::Component {
public:
    engine::Ref<DailyBonus> bonus;
    // Optional, so that a probe that did not run can be told from one that saw no new day.
    std::optional<bool> newDayAtStart, newDayAtFirstUpdate;
    long long startFrame = -1, firstUpdateFrame = -1;

protected:
    void Start() override {
        newDayAtStart = bonus->ShouldResetDailyBonus();
        // The frame number is kept beside the answer, so the test can show that Start and the
        // first Update fell in the same frame.
        startFrame = engine::Runtime::Current().FrameCount();
    }
    void Update() override {
        // Later frames must not overwrite the first answer, since the order within the first frame
        // is what is measured.
        if (newDayAtFirstUpdate) return;
        newDayAtFirstUpdate = bonus->ShouldResetDailyBonus();
        firstUpdateFrame = engine::Runtime::Current().FrameCount();
    }
};

// The constructor prepares the clock, the container, the save data and the templates, but loads no
// scene. A test first writes the save values it needs and then calls StartGameScene, because the
// bootstrap reads them in the first frame.
class GameSceneTest : public testing::Test, public TestSupport::SaveWorld {
protected:
    // Noon by default, so the few seconds a test plays cannot cross midnight and change the day.
    static engine::DateTime Local(int y, int mo, int d, int h = 12) {
        return engine::DateTime(y, mo, d, h, 0, 0, 0, engine::DateTimeKind::Local);
    }

    GameSceneTest() {
        clock->SetLocal(Local(2025, 3, 7));
        engine::Screen::SetSize(540, 960);
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&saveFile);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        // The save file, the preferences and the audio are bound before SaveDataManager::Instance
        // is called and before a scene is built, so whatever resolves them finds the test's own
        // objects.
        audio.BindTo(rt.ProjectContainer());
        // The loading scene prepares the save data before the game scene loads.
        save = SaveDataManager::Instance();
        save->Initialize();
        RegisterTemplates();
        // The builder runs again at each load and writes the fixture's references anew, so after a
        // second StartGameScene they point into the newest scene.
        rt.Scenes().Register(GameScenePath, [this](engine::SceneBuild& build) { BuildScene(build.GetScene()); });
    }

    static void RegisterTemplates() {
        using engine::GameObject;
        // Registered ahead of the jellyfish templates, whose factories load this marker by name.
        engine::Resources::RegisterTemplate("Tests/TargetMarker",
                                            [](engine::Transform* p) { return GameObject::Create("TargetMarker", p); });
        // These names are the prefabFileName values that BuildScene puts in the shop data; a
        // species added there needs its template here too.
        for (const char* name : {"TestJelly1", "TestJelly8", "TestJelly9"})
            engine::Resources::RegisterTemplate(std::string("Jellyfish/") + name, [](engine::Transform* p) {
                GameObject* go = GameObject::Create("Jelly", p);
                go->AddComponent<Aquarium::Domain::Homing>();
                go->AddComponent<JellyfishController>()->targetMarkerTemplate =
                    engine::Resources::LoadTemplate("Tests/TargetMarker");
                return go;
            });
        engine::Resources::RegisterTemplate("Tests/TapEffect",
                                            [](engine::Transform* p) { return GameObject::Create("TapEffect", p); });
    }

    static Aquarium::Data::ShopParam Species(int id, std::string prefab) {
        Aquarium::Data::ShopParam p;
        p.productId = id;
        p.categoryId = Aquarium::Category::Jellyfish;
        p.prefabFileName = std::move(prefab);
        return p;
    }
    static std::shared_ptr<engine::AudioClip> Track(const std::string& name) {
        // 48000 equal samples of 0.25 on one channel: a steady tone level is enough, as the tests
        // look at the clip's name and state and not at its sound.
        return std::make_shared<engine::AudioClip>(name, 48000, 1, std::vector<float>(48000, 0.25f));
    }

    // Builds the objects first and wires them into GameScene at the end. The setters stand in for
    // the references a saved scene would hold, so each component has to be connected here before
    // the first frame runs.
    void BuildScene(engine::Scene& s) {
        engine::GameObject* installers = s.CreateGameObject("Installers");
        installers->AddComponent<Aquarium::Data::ShopData>()->SetData(
            {Species(1, "TestJelly1"), Species(8, "TestJelly8"), Species(9, "TestJelly9")});
        installer = installers->AddComponent<Aquarium::Presentation::AquariumInstaller>();

        std::vector<engine::GameObject*> objects;
        // Backgrounds are numbered from 1 in the save data and from 0 in this vector: saved index
        // 1 is the first element, which BackgroundsShown reports as {true, false, false}.
        for (int n = 1; n <= 3; ++n) objects.push_back(s.CreateGameObject("Background" + std::to_string(n)));
        backgrounds.assign(objects.begin(), objects.end());
        backgroundChanger =
            s.CreateGameObject("BackgroundChanger")->AddComponent<Aquarium::Domain::BackgroundChanger>();
        backgroundChanger->SetBackgrounds(objects);

        root = s.CreateGameObject("JellyfishRoot");
        engine::GameObject* markers = s.CreateGameObject("InitialPositions");
        // Thirteen positions along x, from 0.5 to 6.5 in steps of 0.5, more than the ten jellyfish
        // objects the first-run test counts.
        for (int n = 1; n <= 13; ++n)
            s.CreateGameObject("InitialPosition" + std::to_string(n), &markers->GetTransform())
                ->GetTransform()
                .SetPosition({0.5f * n, 0, 0});
        engine::GameObject* population = s.CreateGameObject("CreatureChanger");
        auto* tap = population->AddComponent<Aquarium::Domain::TapController>();
        auto* display = population->AddComponent<Aquarium::Domain::JellyfishDisplayController>();
        display->SetJellyfishRoot(root.Get());
        creatureChanger = population->AddComponent<Aquarium::Domain::CreatureChanger>();
        creatureChanger->SetJellyfishRoot(root.Get());
        creatureChanger->SetInitialPositions(markers);
        creatureChanger->SetTapController(tap);
        creatureChanger->SetJellyfishDisplayController(display);
        creatureChanger->tapEffect = engine::Resources::LoadTemplate("Tests/TapEffect");

        dailyBonus = s.CreateGameObject("DailyBonus")->AddComponent<DailyBonus>();

        auto* sound = s.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
        // The order matters: the first entry is the track the bootstrap falls back to, so swapping
        // the two would change what the music tests expect.
        sound->BGMList = {Track("Underwater_Audio"), Track("Calm_Reef")};
        // The group belongs to the offline mixer, so the music channel works without a sound
        // device.
        sound->audioMixerBgmGroup = audio.Mixer().AddGroup("BGM");

        gameScene = s.CreateGameObject("GameScene")->AddComponent<GameScene>();
        gameScene->SetBackgroundChanger(backgroundChanger.Get());
        gameScene->SetCreatureChanger(creatureChanger.Get());
        gameScene->SetDailyBonus(dailyBonus.Get());

        // Made after the bootstrap, so that only the execution order can put its Start first.
        probe = s.CreateGameObject("DayProbe")->AddComponent<DayProbe>();
        probe->bonus = dailyBonus;
    }

    /// Loads the game scene and runs its first frame.
    void StartGameScene() {
        // Loading builds the objects, and the Frame call below then runs their Starts, the
        // bootstrap's among them. When this returns, the background, the tank and the daily reset
        // are done, while the music is still a second away.
        scene = &rt.Scenes().LoadScene(GameScenePath);
        // The first sound manager survives scene changes; a later scene's own removes itself.
        soundManager = SoundManager::Instance();
        Frame();
    }
    // The clock moves by the same Dt as the step and moves first, so code that reads the date in a
    // frame and code that counts frame time agree.
    void Frame() {
        clock->Advance(Dt);
        rt.Step(Dt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    std::vector<bool> BackgroundsShown() const {
        std::vector<bool> out;
        for (const auto& b : backgrounds) out.push_back(b->ActiveSelf());
        return out;
    }
    // Gives the creation index of each active jellyfish, not its species. Inactive children of the
    // root are passed over, so on a first run ten children give the single entry 1.
    std::vector<int> ShownJellyfish() const {
        std::vector<int> out;
        for (engine::Transform* t : root->GetTransform().Children())
            if (t->GetGameObject().ActiveSelf())
                out.push_back(t->GetGameObject().GetComponent<JellyfishController>()->CreateIndex());
        return out;
    }
    int SpawnTimes() { return save->Load<std::int32_t>(SaveDataManager::RecordType_TreasureBoxSpawnTimes); }
    /// The track on the music channel, if one plays.
    std::optional<std::string> PlayingTrack() const {
        engine::AudioSource* channel = soundManager ? soundManager->BgmSource() : nullptr;
        if (!channel || !channel->Clip() || !channel->IsPlaying()) return std::nullopt;
        return channel->Clip()->Name();
    }

    // Declared before rt and so destroyed after it, because the runtime's container and audio
    // sources refer to this system.
    engine::AudioSystem audio;  // offline: no device, the mixer alone
    engine::Runtime rt;
    engine::ScopedClock clockScope{clock};  // the world's clock, in this runtime
    SaveDataManager* save = nullptr;
    engine::Scene* scene = nullptr;

    // These references are filled by BuildScene and are empty until the first StartGameScene.
    engine::Ref<Aquarium::Presentation::AquariumInstaller> installer;
    std::vector<engine::Ref<engine::GameObject>> backgrounds;
    engine::Ref<Aquarium::Domain::BackgroundChanger> backgroundChanger;
    engine::Ref<engine::GameObject> root;
    engine::Ref<Aquarium::Domain::CreatureChanger> creatureChanger;
    engine::Ref<DailyBonus> dailyBonus;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<GameScene> gameScene;
    engine::Ref<DayProbe> probe;
};

}  // namespace

TEST_F(GameSceneTest, FirstRunShowsBackgroundOneAJellyfishOfSpeciesOneAndASecondLaterTheFirstTrack) {
    StartGameScene();
    EXPECT_EQ(BackgroundsShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(backgroundChanger->CurrentIndex(), 1);

    // The tank creates its ten objects up front and shows one, so the number of children and the
    // number shown are checked apart.
    ASSERT_EQ(root->GetTransform().Children().size(), 10u);
    EXPECT_EQ(ShownJellyfish(), std::vector<int>{1});
    engine::GameObject& first = root->GetTransform().Children()[0]->GetGameObject();
    EXPECT_EQ(first.GetComponent<JellyfishController>()->ProductId(), 1);
    EXPECT_NEAR(first.GetTransform().LocalScale().x, 0.32f, 1e-5f) << "sized by the container's scale calculator";

    // A new save has never reset: the first start begins the day.
    EXPECT_EQ(save->LoadResettedDailyBonusDateTime(), Today);

    // Nothing plays during the first second.
    Frames(FramesPerSecond - 1);
    // The bootstrap's second is counted from the frame StartGameScene already ran. 63 more frames
    // make 63/64 s, still too early, and the single Frame below completes 64/64.
    EXPECT_FALSE(log.HasContaining("InitializeGame BGMName="));
    EXPECT_EQ(PlayingTrack(), std::nullopt);
    Frame();  // one second after the start
    EXPECT_TRUE(log.Has("InitializeGame BGMName=Underwater_Audio"));
    EXPECT_EQ(PlayingTrack(), "Underwater_Audio");
    EXPECT_TRUE(soundManager->BgmSource()->Loop());

    // The timer is one-shot.
    Frames(3 * FramesPerSecond);
    int lines = 0;
    // The whole text is compared and each match adds 1, so a second start of the track during the
    // three extra seconds would make the count 2.
    for (const auto& l : log.Lines()) lines += l.text == "InitializeGame BGMName=Underwater_Audio";
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(log.HasContaining("invalid backgroundIndex"));
}

// Both cases run in one runtime with one log. They expect different tracks, so the line left by
// the first case cannot satisfy the second.
TEST_F(GameSceneTest, TheSavedTrackPlaysAndAnUnsetOneFallsBackToTheFirstTrack) {
    struct Case {
        const char* saved;
        const char* plays;
    };
    const Case cases[] = {{"Calm_Reef", "Calm_Reef"}, {"", "Underwater_Audio"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        save->SaveCurrentBGM(c.saved);
        StartGameScene();
        // With the first frame already run, these 64 frames end exactly on the frame in which the
        // music starts.
        Frames(FramesPerSecond);
        EXPECT_TRUE(log.Has(std::string("InitializeGame BGMName=") + c.plays));
        EXPECT_EQ(PlayingTrack(), c.plays);
        soundManager->StopBGM();  // the manager survives the next load; start each case silent
    }
}

TEST_F(GameSceneTest, ASavedBackgroundZeroIsReportedAndSkipsTheBackgroundAndTheDailyReset) {
    // Background numbers start at 1, so 0 is out of range.
    save->SaveBackgroundIndex(0);
    save->SaveResettedDailyBonusDateTime(20250306);  // yesterday: a reset would be due
    // The counters are given values other than 0, because a reset writes 0 and could not be
    // noticed otherwise.
    save->SaveWatchPointAddedVideoTimes(4);
    save->Save(SaveDataManager::RecordType_TreasureBoxSpawnTimes, 6);
    StartGameScene();

    ASSERT_TRUE(log.Has("invalid backgroundIndex=0"));
    // Has finds the line by its text; this loop adds the check that it was logged as an error. The
    // assertion before it makes sure there is a line to look at.
    for (const auto& l : log.Lines()) {
        if (l.text == "invalid backgroundIndex=0") {
            EXPECT_EQ(l.level, engine::LogLevel::Error);
        }
    }
    EXPECT_EQ(backgroundChanger->CurrentIndex(), Aquarium::Domain::BackgroundChanger::notInitializedIndex);
    // The three objects are created active, and choosing a background leaves one of them on. Three
    // times true therefore means that no choice was made.
    EXPECT_EQ(BackgroundsShown(), (std::vector<bool>{true, true, true})) << "no background was switched";
    // Had the reset run, the stored day would now be 20250307 and both counters 0.
    EXPECT_EQ(save->LoadResettedDailyBonusDateTime(), 20250306);
    EXPECT_EQ(save->LoadWatchPointAddedVideoTimes(), 4);
    EXPECT_EQ(SpawnTimes(), 6);

    // The rest of the start goes on: the tank is filled and the music still starts.
    EXPECT_EQ(ShownJellyfish(), std::vector<int>{1});
    Frames(FramesPerSecond);
    EXPECT_EQ(PlayingTrack(), "Underwater_Audio");
}

TEST_F(GameSceneTest, TheDailyCountersResetOnlyOnANewDay) {
    struct Case {
        const char* what;
        int storedDay;
        bool resets;
    };
    // The day resets when today's number is greater than the stored one: 20250307 > 20250306
    // resets, while an equal day or the later 20250308 does not. A clock set back therefore gives
    // no second bonus and leaves the later day stored.
    const Case cases[] = {
        {"same day as the last reset", Today, false},
        {"the day after", 20250306, true},
        {"the clock was set back", 20250308, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three values are written again for each case, since the case that resets leaves 0 in
        // the counters and today as the stored day.
        save->SaveResettedDailyBonusDateTime(c.storedDay);
        save->SaveWatchPointAddedVideoTimes(3);
        save->Save(SaveDataManager::RecordType_TreasureBoxSpawnTimes, 7);
        StartGameScene();
        EXPECT_EQ(save->LoadResettedDailyBonusDateTime(), c.resets ? Today : c.storedDay);
        EXPECT_EQ(save->LoadWatchPointAddedVideoTimes(), c.resets ? 0 : 3);
        EXPECT_EQ(SpawnTimes(), c.resets ? 0 : 7);
        // Shows that the background was valid, so a missing reset comes from the day and not from
        // the early exit that an invalid background causes.
        EXPECT_EQ(backgroundChanger->CurrentIndex(), 1);
    }
}

TEST_F(GameSceneTest, OtherStartsOfTheFirstFrameSeeTheNewDayBeforeTheBootstrapResetsIt) {
    // Components without an order of their own run at 0, and a greater number runs later. This is
    // what lets the probe's Start come first although its object is made after the bootstrap's.
    EXPECT_GT(GameScene::GameSceneExecutionOrder, 0);
    StartGameScene();
    // Both answers must be there before they are dereferenced below; an absent one ends the test
    // here.
    ASSERT_TRUE(probe->newDayAtStart.has_value());
    ASSERT_TRUE(probe->newDayAtFirstUpdate.has_value());
    EXPECT_TRUE(*probe->newDayAtStart) << "the probe started before the bootstrap reset the day";
    EXPECT_FALSE(*probe->newDayAtFirstUpdate) << "the bootstrap reset it in the same frame";
    // Without this the reset could have happened in a later frame and the two answers would still
    // differ.
    EXPECT_EQ(probe->startFrame, probe->firstUpdateFrame);
    EXPECT_EQ(save->LoadResettedDailyBonusDateTime(), Today);
}
