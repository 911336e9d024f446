// Treasure boxes: the one-minute timer, the daily allowance and one box at a time. Food: each
// portion removes itself a minute after it was dropped.
#include <gtest/gtest.h>

#include <vector>

#include "engine/resources/Resources.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/FeedActor.h"
#include "game/domain/FeedSpawner.h"
#include "game/domain/TreasureBox.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "tests/game/domain/DomainFixture.h"

using Aquarium::SaveDataManager;
using namespace Aquarium::Domain;

namespace {

// Game time is advanced by hand here, so waits of a minute or more pass without real delay. For
// the boxes, a spawner clones a registered template on its timer, keeps the day's number of boxes
// in the save store and holds on to the current box until Despawn is called. For the food, each
// dropped portion carries its own timer and the spawner does not track it. The tests advance the
// clock with Run and then look at the scene's objects and at the stored count.
class TreasureBoxTest : public DomainTest::DomainFixture {
protected:
    // The order matters: the template is registered before LoadTemplate asks for it by name, and
    // the spawner has its prefab before the step of zero seconds runs Start. With the timer
    // starting at zero, the times passed to Run add up to the spawner's own clock.
    TreasureBoxTest() {
        dialog = scene->CreateGameObject("TreasureBoxDialog");
        dialog->SetActive(false);
        // Kept inactive like the scene's template; the spawner activates each copy.
        engine::Resources::RegisterTemplate("Test/TreasureBox", [this](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("TreasureBox", parent);
            // Every box gets the same dialog object, which is what a tap on the box activates.
            go->AddComponent<TreasureBox>()->treasureBoxDialog = dialog;
            go->SetActive(false);
            return go;
        });
        spawner = scene->CreateGameObject("TreasureBoxSpawner")->AddComponent<TreasureBoxSpawner>();
        spawner->treasureBoxPrefab = engine::Resources::LoadTemplate("Test/TreasureBox");
        rt.Step(0.0f);  // Start: the timer begins now
    }

    // Reads the stored number of boxes spawned today. It is 0 when the record was never written.
    int SpawnTimes() { return save->Load<std::int32_t>(SaveDataManager::RecordType_TreasureBoxSpawnTimes); }
    // Finds the boxes by their exact name, so the dialog and the spawner, whose names merely begin
    // the same way, are not counted.
    std::vector<engine::GameObject*> Boxes() {
        std::vector<engine::GameObject*> out;
        for (auto* go : scene->Objects())
            if (go->Name() == "TreasureBox") out.push_back(go);
        return out;
    }

    engine::GameObject* dialog = nullptr;
    TreasureBoxSpawner* spawner = nullptr;
};

}  // namespace

TEST_F(TreasureBoxTest, TheFirstBoxComesAfterAMinuteAtItsSpot) {
    EXPECT_EQ(save->Load<std::int32_t>(SaveDataManager::RecordType_TreasureBoxSpawnTimes), 0);  // never written
    // Stops a quarter second short of the minute. Quarters are exact in binary floating point, so
    // 59.75 + 0.25 reaches 60 without a rounding error.
    Run(59.75);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(spawner->ExistsTreasureBox());
    Run(0.25);
    ASSERT_EQ(Boxes().size(), 1u);
    engine::GameObject* box = Boxes()[0];
    EXPECT_EQ(spawner->CurrentBox(), box);
    EXPECT_TRUE(box->ActiveSelf());
    const glm::vec3 at = box->GetTransform().Position();
    EXPECT_NEAR(at.x, -15.8f, 1e-4);
    EXPECT_NEAR(at.y, 17.82f, 1e-4);
    EXPECT_NEAR(at.z, 16.32f, 1e-4);
    EXPECT_TRUE(spawner->ExistsTreasureBox());
    EXPECT_EQ(SpawnTimes(), 1);

    // A tap opens the dialog; the box stays.
    box->GetComponent<TreasureBox>()->OnPointerClick(engine::PointerEventData{});
    EXPECT_TRUE(dialog->ActiveSelf());
    // One more second passes to show that the tap did not schedule the box for removal.
    Run(1);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(TreasureBoxTest, ACollectedBoxIsFollowedAtTheNextTick) {
    Run(90);
    ASSERT_EQ(Boxes().size(), 1u);
    // The spawner forgets the box at once, while the object itself is looked for only after the
    // next frames have run.
    spawner->Despawn();
    EXPECT_FALSE(spawner->ExistsTreasureBox());
    Run(0.25);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(spawner->CurrentBox(), nullptr);
    // The clock stands at 90.25 s, and 29.5 s more make 119.75 s. Collecting a box does not
    // restart the timer: the next box comes at 120 s, not a minute after the collection at 90 s.
    Run(29.5);  // 119.75 s
    EXPECT_TRUE(Boxes().empty());
    Run(0.25);  // 120 s
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(SpawnTimes(), 2);
}

TEST_F(TreasureBoxTest, AnUntouchedBoxBlocksFurtherBoxes) {
    // Fifteen ticks pass and only the first makes a box. The ticks that find a box present leave
    // the stored number at 1, so they use up none of the allowance.
    Run(15 * 60, 1.0f);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(SpawnTimes(), 1);
}

TEST_F(TreasureBoxTest, TheDailyAllowanceStopsBoxesUntilTheReset) {
    // Starts the day with nine boxes already counted, so the first tick brings the last one
    // allowed.
    save->Save(SaveDataManager::RecordType_TreasureBoxSpawnTimes, 9);
    Run(60);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(SpawnTimes(), 10);  // the tenth box of the day
    spawner->Despawn();
    // The box is gone, so only the allowance of ten can hold back the next ten ticks.
    Run(10 * 60, 1.0f);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(SpawnTimes(), 10);

    auto* bonus = scene->CreateGameObject("DailyBonus")->AddComponent<DailyBonus>();
    bonus->ResetDailyBonus();
    // The timer kept running while the allowance was used up. The reset comes at 660 s, so the
    // next tick falls at 720 s, 59 + 1 seconds later.
    Run(59, 1.0f);  // the reset takes effect at the next tick, not at once
    EXPECT_TRUE(Boxes().empty());
    Run(1, 1.0f);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(SpawnTimes(), 1);
}

TEST_F(TreasureBoxTest, DespawnWithoutABoxChangesNothing) {
    spawner->Despawn();
    EXPECT_FALSE(spawner->ExistsTreasureBox());
    EXPECT_EQ(SpawnTimes(), 0);
    // The early Despawn neither stopped nor moved the timer, so the first box still comes at 60 s.
    Run(60);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(TreasureBoxTest, TheTimerEndsWithTheSpawner) {
    // Destroys the component and not its game object; that alone must end the timer.
    engine::Object::Destroy(spawner);
    Run(5 * 60, 1.0f);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(SpawnTimes(), 0);
}

TEST_F(TreasureBoxTest, WithoutATemplateNothingIsCounted) {
    spawner->treasureBoxPrefab = nullptr;
    Run(60);
    EXPECT_FALSE(spawner->ExistsTreasureBox());
    // A tick that cannot make a box must not use up the allowance, so the count may rise only once
    // a box exists.
    EXPECT_EQ(SpawnTimes(), 0);
    EXPECT_TRUE(log.HasContaining("no treasure box template"));
}

namespace {

// Sets up a spawner whose portions remove themselves. No step runs here, so the clock of the test
// starts with the first drop.
class FeedTest : public DomainTest::DomainFixture {
protected:
    FeedTest() {
        engine::Resources::RegisterTemplate("Test/Feed", [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("Feed", parent);
            go->AddComponent<FeedActor>();
            return go;
        });
        spawner = scene->CreateGameObject("FeedSpawner")->AddComponent<FeedSpawner>();
        spawner->feedPrefab = engine::Resources::LoadTemplate("Test/Feed");
    }

    FeedSpawner* spawner = nullptr;
};

}  // namespace

TEST_F(FeedTest, EachPortionLeavesAMinuteAfterItsOwnDrop) {
    // A Ref turns false once its object is destroyed, so the portions can still be asked about
    // after they are gone.
    std::vector<engine::Ref<engine::GameObject>> portions;
    auto drop = [&](float x) {
        const size_t before = scene->Objects().size();
        spawner->SpawnFeed({x, 1.0f, 2.0f});
        // The new portion is expected at the end of the scene's list, where the next line picks it
        // up. A failure here leaves the lambda only, not the whole test.
        ASSERT_EQ(scene->Objects().size(), before + 1);
        portions.emplace_back(scene->Objects().back());
    };
    // Ten quick taps, one every half second.
    for (int i = 0; i < 10; ++i) {
        // The index doubles as the x position, so portion 3 can be recognised by its place.
        drop(static_cast<float>(i));
        Run(0.5);
    }
    EXPECT_EQ(portions[3]->GetTransform().Position(), glm::vec3(3.0f, 1.0f, 2.0f));
    // At 59.5 s every portion is still there; the first leaves at 60 s, the last at 64.5 s.
    Run(59.5 - 5.0);
    for (auto& p : portions) EXPECT_TRUE(p);
    // At 60.5 s portion 0 is overdue and portion 2, dropped at 1 s, has half a second left.
    // Portion 1 is due at this very moment and is not checked.
    Run(1.0);
    EXPECT_FALSE(portions[0]);
    EXPECT_TRUE(portions[2]);
    // The clock reaches 65 s, half a second past the last portion's end.
    Run(4.5);
    for (auto& p : portions) EXPECT_FALSE(p);
}
