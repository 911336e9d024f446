/*
 * Checks how the set of ten jellyfish is built, placed, sized and shown from saved data. SetUp
 * prepares the scene; a test then writes to the save, calls the changer or the display, and looks
 * at the resulting objects. A build with a valid template and catalogue entry makes ten objects
 * however many are to be shown, and the display number switches them on or off. Sizes come from
 * the birthday saved under each jellyfish's id and are refreshed during a pass, so a later save
 * has no effect until the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/game/tank/TankFixture.h"

using Aquarium::Domain::JellyfishController;
using Aquarium::Domain::JellyfishScaleCalculator;
using Aquarium::Domain::RandomPointInBox;

namespace {

class PopulationTest : public TankTest::TankFixture {
protected:
    void SetUp() override { BuildPopulation(); }

    // Owns `count` of a species and shows `shown` of them.
    void Own(int productId, int count, int shown) {
        save->Save("NumberOfJellyFish" + std::to_string(productId), count);
        save->SaveCurrentJellyfishDisplayNum(productId, shown);
    }
    std::vector<int> ActiveIndices() const {
        std::vector<int> out;
        for (engine::GameObject* j : Jellyfish())
            if (j->ActiveSelf()) out.push_back(j->GetComponent<JellyfishController>()->CreateIndex());
        return out;
    }
    // Marker n stands at (10 n, 0, 0), far apart next to the jitter.
    static int MarkerOf(const glm::vec3& p) { return static_cast<int>(std::lround(p.x / 10.0f)); }
};

TEST_F(PopulationTest, ScaleFollowsTheAgeAndAnUnreadableBirthdayGivesNoSize) {
    JellyfishScaleCalculator calc(*save);
    const engine::DateTime now = clock->Now();
    struct Case {
        const char* what;
        double daysOld;
        float scale;
    };
    // The scale grows from 0.32 by 0.068 a day and stops at 1 on day ten: one day gives 0.388,
    // five give 0.66. A birthday in the future counts as age zero.
    const Case cases[] = {
        {"born now", 0.0, 0.32f}, {"five days", 5.0, 0.66f},      {"ten days", 10.0, 1.0f},
        {"a month", 30.0, 1.0f},  {"born tomorrow", -1.0, 0.32f}, {"one day", 1.0, 0.388f},
    };
    for (const Case& c : cases) {
        save->SaveJellyfishAge(2, now.AddDays(-c.daysOld));
        EXPECT_NEAR(calc.GetCurrentScale(2), c.scale, 1e-4) << c.what;
    }

    // Written straight under the key, past SaveJellyfishAge, to store text that can't be read as a
    // birthday.
    save->Save(Aquarium::SaveDataManager::GetJellyfishAgeKey(3), std::string("7 March 2025"));
    // Starts at a non-zero age so that the reset to zero on failure can be seen.
    engine::TimeSpan age = engine::TimeSpan::FromDays(3);
    EXPECT_FALSE(calc.CalcJellyfishAge(3, age));
    EXPECT_EQ(age, engine::TimeSpan());
    // Without a usable birthday the size is 0, which differs from the 0.32 of a newborn.
    EXPECT_EQ(calc.GetCurrentScale(3), 0.0f);
    EXPECT_TRUE(log.Has("jellyfishID=3, birthDayString=7 March 2025"));
    EXPECT_EQ(calc.GetCurrentScale(4), 0.0f) << "no birthday record at all";
    EXPECT_TRUE(log.Has("jellyfishID=4, birthDayString="));
}

TEST_F(PopulationTest, FreshSaveBuildsTenAndShowsJellyfishOneAtTheCentre) {
    changer->CreateJellyfishes();
    auto all = Jellyfish();
    ASSERT_EQ(all.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
        auto* c = all[k - 1]->GetComponent<JellyfishController>();
        EXPECT_EQ(all[k - 1]->Name(), "jellyfish" + std::to_string(k));
        EXPECT_EQ(c->CreateIndex(), k);
        // The id tells the individuals apart and picks the birthday; the product id is the species
        // and is the same for all ten.
        EXPECT_EQ(c->JellyfishId(), k);
        EXPECT_EQ(c->ProductId(), 1);
    }
    EXPECT_EQ(ActiveIndices(), std::vector<int>{1});
    EXPECT_EQ(all[0]->GetTransform().Position(), glm::vec3(10, 0, 0)) << "exactly at marker 1, no jitter";
    EXPECT_NEAR(all[0]->GetTransform().LocalScale().x, 0.32f, 1e-5);
    EXPECT_EQ(all[1]->GetTransform().LocalScale(), glm::vec3(0.0f)) << "jellyfish 2 has no birthday yet";

    // Species 1 swims at a random phase of "swim_normal", once at creation and once when shown.
    auto& fades = all[0]->GetComponent<TankTest::RecordingAnimator>()->fades;
    ASSERT_EQ(fades.size(), 2u);
    for (auto& f : fades) {
        EXPECT_EQ(f.state, "swim_normal");
        EXPECT_EQ(f.transition, 0.0f);
        EXPECT_EQ(f.layer, 0);
        EXPECT_GE(f.offset, 0.0f);
        EXPECT_LE(f.offset, 0.5f);
    }
}

TEST_F(PopulationTest, JellyfishTwoToTenStartAtNineDifferentMarkersWithinTheJitterGrid) {
    for (int round = 0; round < 5; ++round) {
        changer->Change();
        std::set<int> used;
        auto all = Jellyfish();
        ASSERT_EQ(all.size(), 10u);
        for (int k = 2; k <= 10; ++k) {
            glm::vec3 p = all[k - 1]->GetTransform().Position();
            int marker = MarkerOf(p);
            EXPECT_GE(marker, 2);
            EXPECT_LE(marker, 13);
            // The list is indexed by jellyfish number, so entries 2 to 10 of its twelve are used
            // here, and the first two and the last are not.
            EXPECT_EQ(marker, changer->RandomIndexRemoveCenterList()[k]);
            used.insert(marker);
            glm::vec3 jitter = p - glm::vec3(10.0f * marker, 0, 0);
            EXPECT_GE(jitter.x, -0.8f - 1e-5f);
            EXPECT_LE(jitter.x, 0.6f + 1e-5f);
            EXPECT_GE(jitter.y, -0.8f - 1e-5f);
            EXPECT_LE(jitter.y, 0.6f + 1e-5f);
            EXPECT_GE(jitter.z, -0.4f - 1e-5f);
            EXPECT_LE(jitter.z, 0.3f + 1e-5f);
            // On the grid: whole steps of 0.2 / 0.2 / 0.1.
            EXPECT_NEAR(jitter.x / 0.2f, std::round(jitter.x / 0.2f), 1e-3);
            EXPECT_NEAR(jitter.z / 0.1f, std::round(jitter.z / 0.1f), 1e-3);
        }
        EXPECT_EQ(used.size(), 9u);
    }
    // auto makes a copy, so sorting leaves the changer's own order alone. The list is a
    // permutation of markers 2 to 13; marker 1 is kept out of it for jellyfish 1.
    auto order = changer->RandomIndexRemoveCenterList();
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(PopulationTest, JitterDrawsEverySizeStepAndOnlyThoseOfTheGrid) {
    RandomPointInBox box;
    box.offset = {10, 20, 30};
    std::set<int> steps;
    // A draw is one of eight steps, -4 to 3, times the size, so z with size 4 runs from -16 to 12.
    // With 400 draws it is practically certain that each of the eight x steps turns up.
    for (int i = 0; i < 400; ++i) {
        glm::vec3 p = box.GetRandomPointInBox({1, 2, 4}) - box.offset;
        steps.insert(static_cast<int>(std::lround(p.x)));
        EXPECT_NEAR(p.y / 2, std::round(p.y / 2), 1e-4);
        EXPECT_GE(p.z, -16.0f);
        EXPECT_LE(p.z, 12.0f);
    }
    EXPECT_EQ(steps, (std::set<int>{-4, -3, -2, -1, 0, 1, 2, 3}));
}

TEST_F(PopulationTest, DisplayPassShowsTheFirstNAndHidesTheRest) {
    Own(1, 10, 7);
    changer->CreateJellyfishes();
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    // A birthday written later is picked up by the next pass (sizes are refreshed only there).
    save->SaveJellyfishAge(3, clock->Now().AddDays(-5));
    display->UpdateDisplayNumOfJellyfish(4);
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NEAR(Jellyfish()[2]->GetTransform().LocalScale().y, 0.66f, 1e-4);

    display->UpdateDisplayNumOfJellyfish(0);
    EXPECT_TRUE(ActiveIndices().empty());
    // 15 exceeds the ten objects that exist, so all ten are shown and the count stops there.
    display->UpdateDisplayNumOfJellyfish(15);
    EXPECT_EQ(ActiveIndices().size(), 10u);

    // Through the saved number, as the store does after a purchase.
    save->SaveCurrentJellyfishDisplayNum(1, 2);
    changer->UpdateDisplayNumberOfJellyfishes();
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{1, 2}));
}

TEST_F(PopulationTest, LargestDisplayNumberIsTheOwnedCountAtMostTen) {
    struct Case {
        int owned;
        int max;
    };
    // The result is the smaller of the owned count and 10; the shown number stays 1 throughout and
    // plays no part.
    for (Case c : {Case{15, 10}, Case{3, 3}, Case{10, 10}, Case{1, 1}}) {
        Own(1, c.owned, 1);
        EXPECT_EQ(display->GetJellyfishDisplayMaxNum(), c.max) << c.owned;
    }
}

TEST_F(PopulationTest, SpeciesChangeReplacesTheWholeSetAndItsMarkers) {
    changer->CreateJellyfishes();
    const auto before = Jellyfish();
    // A Ref reads false once its object is destroyed, whereas the raw pointers in before would
    // dangle and couldn't be tested.
    std::vector<engine::Ref<engine::GameObject>> old(before.begin(), before.end());
    const size_t registryBefore = Aquarium::Domain::CreatureChanger::JellyfishTransformList().size();
    EXPECT_EQ(ObjectsNamed("TargetMarker").size(), 10u);

    Own(8, 2, 2);
    save->SaveJellyfishAge(2, clock->Now().AddDays(-10));
    // Creature type 2 leads to product 8, so the two numbers aren't interchangeable. The owned
    // count is saved by product, the birthday by jellyfish id.
    save->SaveCurrentCreatureType(2);
    changer->Change();

    for (auto& o : old) EXPECT_FALSE(o) << "old jellyfish are removed at once";
    auto all = Jellyfish();
    ASSERT_EQ(all.size(), 10u);
    for (auto* j : all) EXPECT_EQ(j->GetComponent<JellyfishController>()->ProductId(), 8);
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{1, 2}));
    EXPECT_NEAR(all[0]->GetTransform().LocalScale().x, 0.32f, 1e-5) << "birthday of id 1";
    EXPECT_NEAR(all[1]->GetTransform().LocalScale().x, 1.0f, 1e-5) << "birthday of id 2";
    EXPECT_TRUE(all[0]->GetComponent<TankTest::RecordingAnimator>()->fades.empty())
        << "species other than 1 keep whatever their controller plays";

    // Removed jellyfish read as gone in the registry; their target markers went with them.
    const auto& registry = Aquarium::Domain::CreatureChanger::JellyfishTransformList();
    // The registry is static and may still hold dead entries from earlier builds, so its size is
    // merely bounded; the exact check counts the entries that are still alive.
    EXPECT_GE(registry.size(), 10u);
    EXPECT_LE(registry.size(), registryBefore + 10);
    EXPECT_EQ(std::count_if(registry.begin(), registry.end(), [](auto& r) { return static_cast<bool>(r); }), 10);
    // The markers are counted after a frame has passed, whereas the old jellyfish were already
    // gone without one.
    Frame();
    EXPECT_EQ(ObjectsNamed("TargetMarker").size(), 10u);
}

TEST_F(PopulationTest, AMissingTemplateOrCatalogueEntryCreatesNothing) {
    shop->SetData({Species(1, "NoSuchJelly")});
    changer->CreateJellyfishes();
    EXPECT_TRUE(Jellyfish().empty());
    // One message for each of the ten jellyfish attempted.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](auto& l) { return l.text == "CreatureChanger.Change prefab is null"; }),
              10);

    // The catalogue now holds product 8 alone, while the saved species still leads to product 1.
    shop->SetData({Species(8, "TestJelly8")});
    changer->CreateJellyfishes();
    EXPECT_TRUE(Jellyfish().empty());
    EXPECT_TRUE(log.HasContaining("the catalogue has no product 1"));
}

TEST_F(PopulationTest, MarkersMissingFromTheSceneStandAtTheOrigin) {
    changer->SetInitialPositions(nullptr);
    changer->CreateJellyfishes();
    auto all = Jellyfish();
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[0]->GetTransform().Position(), glm::vec3(0.0f));
    // Without markers the jitter remains, bounded by the length to its far corner: the root of
    // 0.64 + 0.64 + 0.16, which is 1.2.
    for (auto* j : all)
        EXPECT_LE(glm::length(j->GetTransform().Position()), glm::length(glm::vec3(0.8f, 0.8f, 0.4f)) + 1e-4f);
}

}  // namespace
