// The store in the running game: each row's button state for what is owned and in use, the
// purchase rules, the collection rate and the rows' effect on the tank.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/ShopData.h"
#include "game/domain/ShopModel.h"
#include "game/presentation/ProductContentPresenter.h"
#include "game/presentation/ProductContentView.h"
#include "game/presentation/StoreView.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using Aquarium::Category;
using Aquarium::SaveDataManager;
using Aquarium::Presentation::ProductContentView;
using GameSceneTesting::GameScreenHarness;
using GameSceneTesting::Under;

namespace {

// Opens the store in a running game, presses the buttons of product rows and compares the row
// labels, the save data and the tank with what a purchase or a selection should give. A row's look
// is condensed into one short string, so a whole button state is checked in a single comparison.
// The purchase table starts a separate game for each case, while the other tests use the fixture's
// own. The collection rate is checked on a small catalogue built for the purpose, not on the real
// one.
struct StoreScreenTest : testing::Test, GameScreenHarness {
    // Valid only after StartGame, since the instance is dereferenced unchecked.
    SaveDataManager& Save() { return *SaveDataManager::Instance(); }
    ProductContentView* View(int id) {
        engine::GameObject* row = Row(id);
        return row ? row->GetComponent<ProductContentView>() : nullptr;
    }
    /// What a row shows: "price" when the price group is up, then the purchase button's labels.
    std::string State(int id) {
        // The two labels are hidden in different ways, one by disabling its text component and the
        // other by deactivating its object, so each needs its own test. Product 8 unowned gives
        // "price [Buy]", and a bought track not in use gives "(Use)". A missing row gives a text
        // that matches no expected state.
        ProductContentView* v = View(id);
        if (!v) return "<no row>";
        std::string s = v->Price()->ActiveSelf() ? "price " : "";
        if (v->ButtonText()->Enabled()) s += "[" + v->ButtonText()->GetText() + "]";
        if (v->ChangeButtonText()->GetGameObject().ActiveSelf()) s += "(" + v->ChangeButtonText()->GetText() + ")";
        return s;
    }
    void Press(int id) { PressIn(id, "PurchaseButton"); }
    bool Owns(int id) {
        auto list = Save().LoadPurchaseProduct();
        return std::find(list.begin(), list.end(), id) != list.end();
    }
};

TEST_F(StoreScreenTest, EveryRowShowsTheButtonStateOfWhatIsOwnedAndInUse) {
    // The language is set before the game starts, because the expected labels and names below are
    // the English ones.
    options.lang = "en";
    StartGame([](SaveDataManager& s) {
        s.SavePurchaseProduct(2, Category::BGM);          // a bought track, not in use
        s.SavePurchaseProduct(10, Category::Background);  // a bought background, not in use
        s.SavePurchaseProduct(13, Category::Diamond);     // a bought pack
    });
    OpenStore();
    struct Case {
        int id;
        const char* state;
    } cases[] = {
        {1, "price [Buy]"},                                         // species: always the buy label, one more each time
        {8, "price [Buy]"},  {5, "(In use)"},                       // the first track is the one playing
        {2, "(Use)"},                                               // bought, not in use
        {4, "price [Buy]"},  {6, "(In use)"},                       // background 1
        {10, "(Use)"},       {11, "price [Buy]"}, {13, "(Owned)"},  // a bought pack cannot be used or bought again
        {14, "price [Buy]"},
    };
    for (const Case& c : cases) EXPECT_EQ(State(c.id), c.state) << "product " << c.id;

    EXPECT_EQ(TextUnder(Row(5), "DetailText"), "BGM");
    EXPECT_EQ(TextUnder(Row(10), "DetailText"), "Background");
    EXPECT_EQ(TextUnder(Row(13), "NameText"), "Handful of Diamonds x 50");
    EXPECT_EQ(TextUnder(Row(8), "PriceText"), "300");
    // Product 9 is priced in hearts, so its row shows the heart icon and not the diamond.
    EXPECT_TRUE(Under(Row(9), "HeartIcon")->ActiveSelf());
    EXPECT_FALSE(Under(Row(9), "DiamondIcon")->ActiveSelf());
    EXPECT_TRUE(Under(Row(1), "JellyfishNumber")->ActiveSelf());
    EXPECT_FALSE(Under(Row(2), "JellyfishNumber")->ActiveSelf());
    // The species select button is shown on owned species only.
    EXPECT_TRUE(Under(Row(1), "SelectButton")->ActiveSelf());
    EXPECT_EQ(TextUnder(Under(Row(1), "SelectButton"), "Label"), "In use");
    // Row 8 is a species not owned yet and row 2 is a track, so neither offers a selection.
    EXPECT_FALSE(Under(Row(8), "SelectButton")->ActiveSelf());
    EXPECT_FALSE(Under(Row(2), "SelectButton")->ActiveSelf());
}

// A plain TEST, because each case needs a game of its own with its own balance, which a single
// fixture object could not give.
TEST(StoreScreenPurchase, PurchasesPayInTheirCurrencyOnlyWhenAffordableAndOncePerOnceOnlyProduct) {
    // The refused cases sit one below the price: 299 for 300, 1499 for 1500, 249 for 250 and 2999
    // for 3000. Hearts are a threshold and are never deducted, so the pack for 1000 hearts leaves
    // them at 1000 and raises the money from 400 to 450.
    struct Case {
        const char* what;
        int id, money, hearts;
        int moneyAfter, heartsAfter;
        bool bought;  // in the purchase list (species: one more jellyfish)
        const char* stateAfter;
    } cases[] = {
        {"species for diamonds", 8, 400, 0, 100, 0, true, "price [Buy]"},
        {"species, too little money", 8, 299, 0, 299, 0, false, "price [Buy]"},
        {"species for hearts: reached, not spent", 9, 400, 1500, 400, 1500, true, "price [Buy]"},
        {"species, too few hearts", 9, 400, 1499, 400, 1499, false, "price [Buy]"},
        {"track for diamonds", 2, 400, 0, 200, 0, true, "(Use)"},
        {"background for diamonds", 10, 400, 0, 150, 0, true, "(Use)"},
        {"background, too little money", 10, 249, 0, 249, 0, false, "price [Buy]"},
        {"pack for hearts grants its amount", 13, 400, 1000, 450, 1000, true, "(Owned)"},
        {"pack, too few hearts", 14, 400, 2999, 400, 2999, false, "price [Buy]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Destroyed at the end of each pass, so no purchase carries over into the next case.
        GameScreenHarness game;
        game.options.lang = "en";
        game.StartGame([&](SaveDataManager& s) {
            s.SaveMoney(c.money);
            s.SaveSatietyPoint(c.hearts);
        });
        game.OpenStore();
        // Fetched again in every pass, after StartGame, so that it is the manager of this case's
        // game.
        auto& save = *SaveDataManager::Instance();
        int jellyfishBefore = save.GetJellyfishNum(c.id);
        game.PressIn(c.id, "PurchaseButton");
        EXPECT_EQ(save.GetMoney(), c.moneyAfter);
        EXPECT_EQ(save.GetHeartPoint(), c.heartsAfter);
        auto list = save.LoadPurchaseProduct();
        bool listed = std::find(list.begin(), list.end(), c.id) != list.end();
        // Species are judged by their jellyfish count, which can grow with each purchase; the
        // other products are bought once and are judged by the purchase list.
        if (c.id == 8 || c.id == 9)
            EXPECT_EQ(save.GetJellyfishNum(c.id), jellyfishBefore + (c.bought ? 1 : 0));
        else
            EXPECT_EQ(listed, c.bought);
        // Builds the same string as State in the fixture, which this test does not have.
        auto* view = game.Row(c.id)->GetComponent<ProductContentView>();
        std::string state =
            (view->Price()->ActiveSelf() ? "price " : std::string()) +
            (view->ButtonText()->Enabled() ? "[" + view->ButtonText()->GetText() + "]" : std::string()) +
            (view->ChangeButtonText()->GetGameObject().ActiveSelf() ? "(" + view->ChangeButtonText()->GetText() + ")"
                                                                    : std::string());
        EXPECT_EQ(state, c.stateAfter);
        // On a bought track or background this press puts it in use for free. On the pack it must
        // not grant again, which would make 500, and after species 8 the remaining 100 cannot pay
        // another 300.
        game.PressIn(c.id, "PurchaseButton");
        EXPECT_EQ(save.GetMoney(), c.moneyAfter) << "a second press never charges or grants again";
    }
}

TEST_F(StoreScreenTest, ABoughtBackgroundIsPutInUseByASecondPressAndTheOtherRowsFollow) {
    options.lang = "en";
    StartGame();
    auto* backgrounds = Named("BackgroundChanger")->GetComponent<Aquarium::Domain::BackgroundChanger>();
    OpenStore();
    Press(10);
    EXPECT_EQ(Save().GetMoney(), 150);
    EXPECT_EQ(Save().LoadBackgroundIndex(), 1) << "buying does not put it in use";
    EXPECT_EQ(backgrounds->CurrentIndex(), 1);
    EXPECT_EQ(State(10), "(Use)");

    Press(10);
    EXPECT_EQ(Save().GetMoney(), 150);
    EXPECT_EQ(Save().LoadBackgroundIndex(), 2);
    EXPECT_EQ(backgrounds->CurrentIndex(), 2);
    EXPECT_EQ(State(10), "(In use)");
    // Row 6 held the background in use before, and its label must change without the store being
    // opened again.
    EXPECT_EQ(State(6), "(Use)");
    EXPECT_TRUE(Owns(10));
}

TEST_F(StoreScreenTest, BuyingAJellyfishAddsOneToTheTankAtOnceAndSelectingASpeciesSwapsTheTank) {
    options.lang = "en";
    // The raised balance covers both purchases below, where the usual 400 would not leave much
    // room after species 8 at 300.
    StartGame([](SaveDataManager& s) { s.SaveMoney(1000); });
    ASSERT_EQ(ShownJellyfish().size(), 1u);
    OpenStore();
    Press(1);
    EXPECT_EQ(Save().GetJellyfishNum(1), 2);
    EXPECT_EQ(ShownJellyfish().size(), 2u);
    EXPECT_EQ(TextUnder(Row(1), "JellyfishNumberText"), "2");

    Press(8);
    ASSERT_EQ(Save().GetJellyfishNum(8), 1);
    engine::GameObject* select = Under(Row(8), "SelectButton");
    ASSERT_TRUE(select->ActiveSelf()) << "a bought species can be selected";
    // The row is scrolled into view first, as a tap works by screen position.
    ScrollTo(Row(8));
    TapOn(select);
    Frame();
    // The creature type is a different number from the product id: product 8 is stored as type 2.
    EXPECT_EQ(Save().LoadCurrentCreatureType(), 2);
    EXPECT_EQ(ShownJellyfish().size(), 1u) << "the tank now holds the one jellyfish of species 8";
    EXPECT_EQ(TextUnder(Under(Row(8), "SelectButton"), "Label"), "In use");
    EXPECT_EQ(TextUnder(Under(Row(1), "SelectButton"), "Label"), "Use");
    EXPECT_EQ(TextUnder(Named("HeaderMenu"), "NameText"), "Spotted Jelly");
}

// With 7 entries and 3 bought, 300 / 7 is 42.86 and becomes 42. Two disabled entries do not change
// that, as they stay in the total; leaving them out would give 3 of 5, or 60. An empty catalogue
// gives 0 and must not divide by zero.
TEST_F(StoreScreenTest, CollectionRateCountsPurchasesOfTheWholeCatalogueRoundedDown) {
    StartGame();
    struct Case {
        int entries, disabled, purchased, rate;
    } cases[] = {{10, 0, 3, 30}, {7, 0, 3, 42}, {7, 2, 3, 42}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        engine::GameObject* go = Game().CreateGameObject("RateProbe");
        auto* shop = go->AddComponent<Aquarium::Data::ShopData>();
        std::vector<Aquarium::Data::ShopParam> entries(static_cast<size_t>(c.entries));
        for (int i = 0; i < c.entries; ++i) {
            entries[static_cast<size_t>(i)].productId = 100 + i;
            // The first entries are the disabled ones, so in the third case two of the three
            // bought products, 100 and 101, are disabled and still count.
            entries[static_cast<size_t>(i)].enable = i >= c.disabled;
        }
        shop->SetData(entries);
        Aquarium::Data::ShopModel model(*shop, Save());
        auto* store = go->AddComponent<Aquarium::Presentation::StoreView>();
        store->Construct(&Save(), shop, &model, nullptr);
        // The save is shared by all cases, so ids 100 to 102 are saved again in the second and
        // third. A repeat must not raise the rate. In the last case they are still in the save but
        // not in the catalogue, and the rate is 0.
        for (int i = 0; i < c.purchased; ++i) Save().SavePurchaseProduct(100 + i, Category::BGM);
        EXPECT_EQ(store->CollectionRate(), c.rate) << c.purchased << " of " << c.entries;
        // Removes the probe before the model goes out of scope, because the store view was given a
        // pointer to it.
        engine::Object::DestroyImmediate(go);
    }
}

}  // namespace
