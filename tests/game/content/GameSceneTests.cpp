// The game scene end to end, as the program starts it: the first-run tank, taps on the water,
// the treasure box, the walls, and the wiring of the single-instance components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/content/TankContent.h"
#include "game/content/TreasureBoxTemplate.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/BackgroundController.h"
#include "game/domain/CreatureChanger.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/FeedActor.h"
#include "game/domain/JellyfishDisplayController.h"
#include "game/domain/TapController.h"
#include "game/domain/TouchManager.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "game/framework/SoundManager.h"
#include "game/util/NotPlayingGameTime.h"
#include "tests/game/content/GameSceneHarness.h"

using GameSceneTesting::GameSceneHarness;

namespace {

// Google Test builds a fresh fixture for each test, so each one gets its own runtime, save file,
// manual clock and audio system from the harness. No renderer is attached here: the tests step
// frames and then read scene objects, the log, the mixer and the save file.
struct GameSceneTest : testing::Test, GameSceneHarness {
    [[nodiscard]] std::vector<engine::GameObject*> Food() const {
        std::vector<engine::GameObject*> out;
        // The search runs anew on each call, so the list holds the portions that exist at that
        // moment. Call it again after food may have expired instead of keeping old pointers.
        for (auto* f : const_cast<engine::Runtime&>(rt).FindObjectsOfType<Aquarium::Domain::FeedActor>())
            out.push_back(&f->GetGameObject());
        return out;
    }
    // Reads the number straight from the save file, so a tap counts here once the game has written
    // its hearts there.
    [[nodiscard]] int Hearts() { return saveFile.GetInt("SatietyPoint"); }
    [[nodiscard]] bool OnScreen(const glm::vec3& world) const {
        const glm::vec3 s = ScreenPoint(world);
        // The depth test matters because a point behind the camera can still project inside the
        // 540x960 rectangle. The edges count as on screen: (540, 0) at depth 10 passes, while
        // (270, 480) at depth -10 does not.
        return s.z > 0 && s.x >= 0 && s.x <= ScreenWidth && s.y >= 0 && s.y <= ScreenHeight;
    }
};

}  // namespace

TEST_F(GameSceneTest, FirstRunShowsBackgroundOneAndOneSmallJellyfishOfSpeciesOneAtTheCentre) {
    StartGame();

    auto* backgrounds = rt.FindObjectOfType<Aquarium::Domain::BackgroundChanger>();
    ASSERT_NE(backgrounds, nullptr);
    EXPECT_EQ(backgrounds->CurrentIndex(), 1);
    for (int n = 1; n <= Aquarium::Content::GameSceneBackgroundCount; ++n) {
        // Named also finds inactive objects, so a hidden background can be told from one that was
        // never made.
        engine::GameObject* bg = Named("Background" + std::to_string(n));
        ASSERT_NE(bg, nullptr) << n;
        EXPECT_EQ(bg->ActiveSelf(), n == 1) << "background " << n;
    }

    ASSERT_EQ(Jellyfish().size(), 10u) << "the whole set is made, shown or not";
    std::vector<engine::GameObject*> shown = ShownJellyfish();
    ASSERT_EQ(shown.size(), 1u);
    auto* jelly = shown[0]->GetComponent<Aquarium::Domain::JellyfishController>();
    ASSERT_NE(jelly, nullptr);
    EXPECT_EQ(shown[0]->Name(), "jellyfish1");
    EXPECT_EQ(jelly->ProductId(), 1);
    EXPECT_EQ(jelly->CreateIndex(), 1);
    // A small distance is allowed because StartGame has already run the scene's first frames, in
    // which the jellyfish may have begun to move.
    EXPECT_LT(glm::length(shown[0]->GetTransform().Position()), 0.05f) << "it sets off from the centre marker";
    EXPECT_NEAR(shown[0]->GetTransform().LocalScale().x, 0.32f, 1e-3f);
    EXPECT_TRUE(OnScreen(shown[0]->GetTransform().Position()));
    // The house advert's one line for a server that is not there is the only error expected.
    for (const auto& line : log.Lines())
        if (line.text.rfind("GetAppInfo Error", 0) != 0) {
            // Asking rfind for a match at position 0 makes the filter a prefix test: a line that
            // merely mentions the advert's text further on is still checked.
            EXPECT_NE(line.level, engine::LogLevel::Error) << "a clean first start: " << line.text;
        }
}

TEST_F(GameSceneTest, TheFirstTrackStartsOneSecondAfterTheGameSceneThroughTheMusicGroup) {
    StartGame();
    const std::string line = "InitializeGame BGMName=Underwater_Audio";
    // The music check comes before each frame, so it covers the time up to the one that logs the
    // line. The three-second limit turns a line that never comes into a failure at the assertion
    // below instead of an endless loop.
    while (!log.Has(line) && rt.GameTime() - startTime < 3.0) {
        EXPECT_FALSE(log.HasContaining("PlayBGM")) << "no music before the line";
        Frame();
    }
    ASSERT_TRUE(log.Has(line));
    // startTime is taken just before the last frame of StartGame, so the difference already stands
    // at one frame when the loop begins. The tolerance of two frames is about 0.033 s.
    EXPECT_NEAR(rt.GameTime() - startTime, 1.0, 2 * Dt);

    auto* sound = Aquarium::Framework::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->BgmSource(), nullptr);
    ASSERT_NE(sound->BgmSource()->Clip(), nullptr);
    EXPECT_EQ(sound->BgmSource()->Clip()->Name(), "Underwater_Audio");
    EXPECT_TRUE(sound->BgmSource()->IsPlaying());
    EXPECT_TRUE(sound->BgmSource()->Loop());

    engine::AudioMixer& mixer = audio.Mixer();
    ASSERT_NE(mixer.FindGroup("BGM"), nullptr);
    ASSERT_NE(mixer.FindGroup("SE"), nullptr);
    EXPECT_EQ(sound->BgmSource()->OutputAudioMixerGroup(), mixer.FindGroup("BGM"));
    float bgm = 0, se = 0;
    ASSERT_TRUE(mixer.GetFloat("BGMVolume", bgm));
    ASSERT_TRUE(mixer.GetFloat("SEVolume", se));
    EXPECT_FLOAT_EQ(bgm, -20.0f) << "no saved volume: the default";
    EXPECT_FLOAT_EQ(se, -20.0f);
    // Changing the music's parameter changes the music group alone.
    ASSERT_TRUE(mixer.SetFloat("BGMVolume", -35.0f));
    // The effects volume is read again into the same variable; without this call the comparison
    // below would just repeat the earlier value.
    ASSERT_TRUE(mixer.GetFloat("SEVolume", se));
    EXPECT_FLOAT_EQ(se, -20.0f);
}

TEST_F(GameSceneTest, ThreeTapsOnTheWaterWithThreeJellyfishOwnedAddNineHeartsAndDropFoodThatIsGoneAMinuteLater) {
    // A new save already has jellyfish 1, and Owning(3) buys numbers 2 and 3, which makes three.
    StartGame(Owning(3));
    ASSERT_EQ(ShownJellyfish().size(), 3u);
    const int heartsBefore = Hearts();

    const glm::vec2 taps[] = {{270, 480}, {150, 700}, {400, 250}};
    for (const glm::vec2& p : taps) {
        ASSERT_FALSE(engine::EventSystem::Current().Raycast(p)) << "a tap on the water, not on UI";
        // Each tap runs two frames, one with the finger down and one with it up, so the three taps
        // take six frames, or 0.1 s.
        Tap(p.x, p.y);
    }
    EXPECT_EQ(Hearts(), heartsBefore + 9) << "three hearts per tap, one per owned jellyfish";

    std::vector<engine::GameObject*> food = Food();
    // The size must be certain before food[0] is used. That entry is compared with taps[0], so the
    // check relies on the search listing the first portion first.
    ASSERT_EQ(food.size(), 3u);
    // Each portion appeared under its finger, 10 units in front of the camera, and then sinks.
    const glm::vec3 first = ScreenPoint(food[0]->GetTransform().Position());
    EXPECT_NEAR(first.x, taps[0].x, 2.0f);
    // The vertical tolerance is wider than the horizontal one because the portion sinks while its
    // x should stay put.
    EXPECT_NEAR(first.y, taps[0].y, 8.0f) << "it has sunk only a little in two frames";
    EXPECT_NEAR(first.z, 10.0f, 0.05f);
    EXPECT_EQ(CountNamed("TapEffect"), 3) << "one sparkle per tap";
    // Three jellyfish times three taps gives nine. The count is taken right after the taps, before
    // the effects remove themselves.
    EXPECT_EQ(CountNamed("JellyfishTapEffect"), 9) << "each shown jellyfish answers each tap";

    const float y0 = food[0]->GetTransform().Position().y;
    RunFor(2.0);
    EXPECT_EQ(CountNamed("TapEffect"), 0) << "the effects remove themselves";
    EXPECT_EQ(CountNamed("JellyfishTapEffect"), 0);
    const float sunk = y0 - food[0]->GetTransform().Position().y;
    EXPECT_GT(sunk, 0.3f) << "the food sinks";
    EXPECT_LT(sunk, 1.5f) << "gently";

    // With the 0.1 s of taps and the 2 s above, the first portion is now about 59.5 s old and must
    // still exist. One more second takes even the last portion past 60 s, so the two checks
    // enclose the minute.
    RunFor(57.4);  // just short of a minute after the last tap
    EXPECT_EQ(Food().size(), 3u);
    RunFor(1.0);
    EXPECT_TRUE(Food().empty()) << "every portion is gone a minute after it was dropped";
    EXPECT_EQ(Hearts(), heartsBefore + 9) << "nothing else earned hearts";
}

TEST_F(GameSceneTest, ATreasureBoxAppearsInViewAfterAMinuteAndAClickOnItOpensTheDialogOnly) {
    StartGame(Owning(2));
    auto* spawner = rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>();
    ASSERT_NE(spawner, nullptr);
    engine::GameObject* dialog = Named("TreasureBoxDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->ActiveSelf());

    // The two runs enclose the one-minute mark: no box at about 59.5 s, a box at about 60.5 s.
    RunFor(59.5);
    EXPECT_FALSE(spawner->ExistsTreasureBox());
    RunFor(1.0);
    ASSERT_TRUE(spawner->ExistsTreasureBox());
    engine::GameObject* box = spawner->CurrentBox();
    ASSERT_NE(box, nullptr);
    EXPECT_LT(glm::distance(box->GetTransform().Position(), Aquarium::Domain::TreasureBoxSpawner::SpawnPosition),
              1e-4f);
    EXPECT_EQ(saveFile.GetInt("TreasureBoxSpawnTimes"), 1);
    ASSERT_TRUE(OnScreen(box->GetTransform().Position())) << "the camera sees the box's spot";

    // The screen point is stored now because it is used again after the box has been removed.
    const glm::vec3 at = ScreenPoint(box->GetTransform().Position());
    engine::GameObject* hit = engine::EventSystem::Current().Raycast(glm::vec2(at));
    ASSERT_NE(hit, nullptr) << "the box is hit-testable by the event system";
    // The ray meets the box's separate hit area, so the name to expect is that object's and not
    // the box's own.
    EXPECT_EQ(hit->Name(), Aquarium::Content::TreasureBoxHitAreaName);
    EXPECT_TRUE(engine::EventSystem::Current().FindElementCenter("TreasureBox").has_value())
        << "a script clicks the box by its name";

    const int heartsBefore = Hearts();
    Tap(at.x, at.y);
    EXPECT_TRUE(dialog->ActiveSelf()) << "the click opened the dialog";
    EXPECT_EQ(Hearts(), heartsBefore) << "a tap on the box is not a tap on the water";
    EXPECT_TRUE(Food().empty());
    EXPECT_TRUE(spawner->ExistsTreasureBox()) << "the box stays until the dialog removes it";

    // Discarding closes the dialog and removes the box: it no longer covers anything, and a tap on
    // the water there feeds.
    auto discard = engine::EventSystem::Current().FindElementCenter("DiscardButton");
    ASSERT_TRUE(discard.has_value());
    Tap(discard->x, discard->y);
    EXPECT_FALSE(dialog->ActiveSelf());
    EXPECT_FALSE(spawner->ExistsTreasureBox());
    // One more frame runs after the removal before the same spot is tested again.
    Frame();
    EXPECT_EQ(engine::EventSystem::Current().Raycast(glm::vec2(at)), nullptr);
    Tap(at.x, at.y);
    // Two owned jellyfish give two hearts for one tap on the water. Together with the new portion,
    // this shows that the tap reached the water where the box had been.
    EXPECT_EQ(Hearts(), heartsBefore + 2);
    EXPECT_EQ(Food().size(), 1u);
}

TEST_F(GameSceneTest, AJellyfishThatTouchesAWallIsSentBackIntoTheCentralCube) {
    StartGame();
    engine::GameObject* jelly = ShownJellyfish().at(0);
    auto* controller = jelly->GetComponent<Aquarium::Domain::JellyfishController>();
    RunFor(0.5);
    // The jellyfish must not be heading for the centre yet, or the check after the contact would
    // pass without the wall having done anything.
    ASSERT_NE(controller->CurrentState(), Aquarium::Domain::JellyfishController::State::MovingToCenter);

    // Against the right wall, well inside the 9-unit call-back.
    jelly->GetTransform().SetPosition({Aquarium::Content::TankHalfSize - 0.2f, 0.0f, 0.0f});
    RunFor(0.1);
    EXPECT_EQ(controller->CurrentState(), Aquarium::Domain::JellyfishController::State::MovingToCenter)
        << "the wall's contact sent it back";
    const glm::vec3 target = controller->RandomCenterPosition();
    // The largest absolute coordinate is compared, which tests a cube and not a sphere: (5, -5, 5)
    // is accepted although it lies about 8.7 units from the origin, while (0, 5.1, 0) is not.
    EXPECT_LE(std::max({std::abs(target.x), std::abs(target.y), std::abs(target.z)}), 5.0f);
}

TEST_F(GameSceneTest, TheSceneIsLitSkiedAndItsCausticsScroll) {
    StartGame();
    auto* lights = rt.FindObjectOfType<Aquarium::Domain::BackgroundController>();
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->CurrentColorDefinition().ColorName, Aquarium::Domain::ColorName::Red) << "the cycle starts red";
    int spots = 0;
    for (engine::Light* l : engine::Light::All())
        if (l->Type() == engine::LightType::Spot) {
            ++spots;
            const glm::vec4 c = l->Color();
            EXPECT_GT(c.r, c.g) << "a pale red wash over the background's light";
            EXPECT_GT(c.r, c.b);
        }
    // Without this count the colour checks above would pass unnoticed in a scene that has no spot
    // light.
    EXPECT_GE(spots, 1);
    ASSERT_NE(engine::RenderSettings::Skybox(), nullptr);

    engine::GameObject* caustics = Named("Caustics");
    ASSERT_NE(caustics, nullptr);
    auto* renderer = caustics->GetComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->GetMaterial()->SecondTexture(), nullptr) << "both layers drawn in one pass";
    // Both offsets are copied before the run, so the later reads from the material have fixed
    // values to be compared with. The comparisons suppose that neither offset wraps round within
    // that second.
    const glm::vec2 before = renderer->GetMaterial()->TextureOffset();
    const glm::vec2 secondBefore = renderer->GetMaterial()->SecondTextureOffset();
    RunFor(1.0);
    const glm::vec2 after = renderer->GetMaterial()->TextureOffset();
    const glm::vec2 secondAfter = renderer->GetMaterial()->SecondTextureOffset();
    EXPECT_GT(after.x, before.x);
    EXPECT_GT(after.y, before.y);
    // The second layer crosses the first: leftwards and up.
    EXPECT_LT(secondAfter.x, secondBefore.x);
    EXPECT_GT(secondAfter.y, secondBefore.y);
}

TEST_F(GameSceneTest, EveryInjectedComponentIsTheOneInstanceOfItsScene) {
    StartGame();
    engine::Container& c = Game().GetContainer();
    // The type is deduced from the pointer, so the container is asked for exactly the type the
    // search found. An ASSERT inside the lambda leaves just the lambda: a missing component is
    // reported and the remaining ones are still checked.
    auto expectBound = [&]<class T>(T* found, const char* what) {
        ASSERT_NE(found, nullptr) << what;
        EXPECT_EQ(c.TryResolve<T>(), found) << what;
    };
    expectBound(rt.FindObjectOfType<Aquarium::Domain::TouchManager>(), "TouchManager");
    expectBound(rt.FindObjectOfType<Aquarium::Framework::NotPlayingGameTime>(), "NotPlayingGameTime");
    expectBound(rt.FindObjectOfType<Aquarium::Domain::TapController>(), "TapController");
    expectBound(rt.FindObjectOfType<Aquarium::Domain::CreatureChanger>(), "CreatureChanger");
    expectBound(rt.FindObjectOfType<Aquarium::Domain::DailyBonus>(), "DailyBonus");
    EXPECT_EQ(c.TryResolve<Aquarium::SaveDataManager>(), nullptr)
        << "the save store has one way in, its single instance; the container does not hold it";
    EXPECT_EQ(rt.FindObjectsOfType<Aquarium::Framework::SoundManager>().size(), 1u);

    // The scene's own single-instance components are found; only the store was made on demand.
    EXPECT_EQ(Aquarium::Domain::TouchManager::Instance(), rt.FindObjectOfType<Aquarium::Domain::TouchManager>());
    ASSERT_NE(Aquarium::Framework::SoundManager::Instance(), nullptr);
    EXPECT_EQ(Aquarium::Framework::SoundManager::Instance()->GetGameObject().Name(), "SoundManager");
    for (engine::Scene* s : rt.Scenes().LoadedScenes())
        for (engine::GameObject* go : s->Objects())
            if (go->Name().ends_with(" (singleton)")) {
                // The suffix marks an object made on demand. Should another component be created
                // that way because the scene lacks it, its name differs from the store's and the
                // test fails.
                EXPECT_EQ(go->Name(), "Aquarium.SaveDataManager (singleton)");
            }
}
