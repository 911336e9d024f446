// The rules of each player action on the save data: what it refuses, what it writes, that gains
// saturate instead of wrapping, and that the balance listeners hear once per action.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "game/domain/PlayerActions.h"
#include "tests/game/domain/DomainFixture.h"

using Aquarium::Category;
using Aquarium::CurrencyType;
using Aquarium::Data::ShopParam;
using Aquarium::Domain::ActionOutcome;
using namespace Aquarium::Domain;

namespace {

// Sets only the five fields that the cases vary; the rest of ShopParam keeps its defaults. The
// payload is text whose meaning follows the category: an amount such as "200" for a diamond pack,
// a number for a background, a name for a track or a species.
ShopParam Product(int id, Category category, int price, std::string payload, CurrencyType currency) {
    ShopParam p;
    p.productId = id;
    p.categoryId = category;
    p.price = price;
    p.prefabFileName = std::move(payload);
    p.currencyType = currency;
    return p;
}

// Adds a count of balance notifications to the domain fixture. The listener captures this, so it
// writes to the counter of the very fixture object that registered it. Members are destroyed in
// reverse order, which ends moneySub before the counter it feeds.
class PlayerActionTest : public DomainTest::DomainFixture {
protected:
    PlayerActionTest() {
        moneySub = save->MoneyUpdated.Add([this] { ++moneyUpdated; });
        // A day already begun, so that each case sets the day it needs.
        saveFile.SetInt("DailyBonusResettedDateTime", 20250307);
    }
    // Loads the purchase list from the save on each call, so it sees what the action under test
    // has just written.
    bool Owns(int id) {
        auto list = save->LoadPurchaseProduct();
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    int moneyUpdated = 0;
    engine::Subscription moneySub;
};

}  // namespace

TEST_F(PlayerActionTest, PurchasesPayGrantAndRecordOrRefuseWithoutWriting) {
    struct Case {
        const char* what;
        ShopParam product;
        int money, hearts;
        ActionOutcome outcome;
        int moneyAfter;
        bool owned;  // in the purchase list afterwards (packs, tracks, backgrounds)
    };
    const Case cases[] = {
        {"a track paid in diamonds", Product(2, Category::BGM, 250, "Calm_Reef", CurrencyType::Diamond), 400, 0,
         ActionOutcome::Done, 150, true},
        {"a price just reached", Product(10, Category::Background, 400, "2", CurrencyType::Diamond), 400, 0,
         ActionOutcome::Done, 0, true},
        {"a price not reached", Product(10, Category::Background, 401, "2", CurrencyType::Diamond), 400, 0,
         ActionOutcome::NotEnough, 400, false},
        {"a heart pack: hearts reached, not spent", Product(13, Category::Diamond, 50, "200", CurrencyType::Heart), 400,
         60, ActionOutcome::Done, 600, true},
        {"a heart pack out of reach", Product(13, Category::Diamond, 50, "200", CurrencyType::Heart), 400, 49,
         ActionOutcome::NotEnough, 400, false},
        {"a heart pack granted at the balance's maximum",
         Product(13, Category::Diamond, 50, "200", CurrencyType::Heart), INT_MAX - 100, 60, ActionOutcome::Done,
         INT_MAX, true},
        {"a negative grant", Product(13, Category::Diamond, 0, "-1000", CurrencyType::Heart), 400, 60,
         ActionOutcome::Invalid, 400, false},
        {"a negative price", Product(14, Category::Diamond, -5, "", CurrencyType::Diamond), 400, 0,
         ActionOutcome::Invalid, 400, false},
    };
    // The cases share one save, so money, hearts and the purchase list are all set again before
    // each purchase.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveFile.SetInt("Money", c.money);
        saveFile.SetInt("SatietyPoint", c.hearts);
        // Clears what earlier cases bought. Products 10 and 13 appear in several cases, and a
        // leftover record of 10 would make the refused purchase at price 401 look owned.
        saveFile.SetIntList("ItemList", {5, 6});
        // Reset after the balance has been prepared, so that only notifications from Purchase
        // itself are counted.
        moneyUpdated = 0;
        // Compared as text, so that a failure prints the names of the outcomes.
        EXPECT_EQ(ToString(Purchase(*save, c.product)), std::string(ToString(c.outcome)));
        EXPECT_EQ(save->GetMoney(), c.moneyAfter);
        // The same number goes in and comes out in every case: a price in hearts is a threshold.
        // With 60 hearts the pack at 50 is granted and 60 remain, while 49 hearts are refused.
        EXPECT_EQ(save->GetHeartPoint(), c.hearts);
        EXPECT_EQ(Owns(c.product.productId), c.owned);
        EXPECT_EQ(moneyUpdated, c.outcome == ActionOutcome::Done ? 1 : 0);
    }
}

// The repeat of the pack leaves 1000 - 100 = 900 untouched. The species is charged both times, 900
// - 2 * 300 = 300, and each purchase raises its count.
TEST_F(PlayerActionTest, AOnceOnlyProductIsNotBoughtTwiceButASpeciesIs) {
    saveFile.SetInt("Money", 1000);
    const ShopParam pack = Product(14, Category::Diamond, 100, "", CurrencyType::Diamond);
    EXPECT_EQ(Purchase(*save, pack), ActionOutcome::Done);
    EXPECT_EQ(Purchase(*save, pack), ActionOutcome::Unchanged);
    EXPECT_EQ(save->GetMoney(), 900);

    const ShopParam species = Product(8, Category::Jellyfish, 300, "Jellyfish2", CurrencyType::Diamond);
    EXPECT_EQ(Purchase(*save, species), ActionOutcome::Done);
    EXPECT_EQ(Purchase(*save, species), ActionOutcome::Done);
    EXPECT_EQ(save->GetMoney(), 300);
    EXPECT_EQ(save->GetJellyfishNum(8), 2);
    EXPECT_EQ(save->LoadCurrentJellyfishDisplyNum(8), 2);
    // Jellyfish are numbered by the species' count: the second one bought is number 2.
    EXPECT_TRUE(save->LoadJellyfishAge(2).has_value());
    EXPECT_FALSE(Owns(8)) << "species are counted, not listed";
}

TEST_F(PlayerActionTest, TheDailyBonusPaysOnceADayAndStartsTheDayWithIt) {
    // Replaces the day set by the fixture with the one before it, so that the bonus is still due.
    // The collect must then store 20250307 and put both daily counters back to 0.
    saveFile.SetInt("DailyBonusResettedDateTime", 20250306);
    saveFile.SetInt("WatchPointAddedVideoTimes", 4);
    saveFile.SetInt("TreasureBoxSpawnTimes", 3);
    // Only 10 below the maximum, so a bonus of 25 would overflow by 15 if it were simply added.
    saveFile.SetInt("Money", INT_MAX - 10);
    EXPECT_EQ(CollectDailyBonus(*save, 25), ActionOutcome::Done);
    EXPECT_EQ(save->GetMoney(), INT_MAX) << "saturates instead of wrapping";
    EXPECT_EQ(save->LoadResettedDailyBonusDateTime(), 20250307);
    EXPECT_EQ(save->LoadWatchPointAddedVideoTimes(), 0);
    EXPECT_EQ(saveFile.GetInt("TreasureBoxSpawnTimes"), 0);
    EXPECT_EQ(moneyUpdated, 1);

    saveFile.SetInt("Money", 100);
    EXPECT_EQ(CollectDailyBonus(*save, 25), ActionOutcome::Unchanged);
    EXPECT_EQ(save->GetMoney(), 100) << "a second collect on the same day pays nothing";
    // The day is already collected, yet the answer is Invalid and not Unchanged: a negative amount
    // is refused ahead of the check of the day.
    EXPECT_EQ(CollectDailyBonus(*save, -25), ActionOutcome::Invalid);
}

TEST_F(PlayerActionTest, RewardsSaturateAndTheVideoBonusKeepsToItsDailyAllowance) {
    saveFile.SetInt("Money", INT_MAX - 1);
    EXPECT_EQ(PayTreasureBox(*save, 5), ActionOutcome::Done);
    EXPECT_EQ(save->GetMoney(), INT_MAX);

    saveFile.SetInt("Money", 0);
    // Starting from 3, two videos bring the count to 5 and the third is refused. The final balance
    // of 20 shows that each paid video gives 10 and the refused one nothing.
    saveFile.SetInt("WatchPointAddedVideoTimes", 3);
    EXPECT_EQ(PayVideoBonus(*save), ActionOutcome::Done);
    EXPECT_EQ(PayVideoBonus(*save), ActionOutcome::Done);
    EXPECT_EQ(PayVideoBonus(*save), ActionOutcome::LimitReached);
    EXPECT_EQ(save->GetMoney(), 20);
    EXPECT_EQ(save->LoadWatchPointAddedVideoTimes(), 5);
}

// A fresh save already has species 1 selected, hence Unchanged for the first call. The refused
// species 4 must leave the earlier choice of 2 in place.
TEST_F(PlayerActionTest, SelectingASpeciesAlreadyInTheTankChangesNothing) {
    EXPECT_EQ(SelectSpecies(*save, 1), ActionOutcome::Unchanged);
    EXPECT_EQ(SelectSpecies(*save, 2), ActionOutcome::Done);
    EXPECT_EQ(save->LoadCurrentCreatureType(), 2);
    EXPECT_EQ(SelectSpecies(*save, 4), ActionOutcome::Invalid);
    EXPECT_EQ(save->LoadCurrentCreatureType(), 2);
}
