// The store's cards take the shape of what they show, and answer a purchase.
#include <gtest/gtest.h>

#include "engine/ui/RoundedPanel.h"
#include "game/content/UiKit.h"
#include "game/save/Category.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using Aquarium::Category;
using GameSceneTesting::GameScreenHarness;
using GameSceneTesting::Under;

namespace {

struct StoreCardTest : testing::Test, GameScreenHarness {
    float Height(int productId) { return engine::RectTransform::Of(*Row(productId)).ScreenRect().height; }
    glm::vec4 Face(int productId, const char* button) {
        return Under(Row(productId), button)->GetComponent<engine::RoundedPanel>()->Color();
    }
    glm::vec4 Card(int productId) { return Row(productId)->GetComponent<engine::RoundedPanel>()->Color(); }
};

TEST_F(StoreCardTest, CardsWithoutAPriceAreShortAndInUseLooksTheSameOnEveryKindOfCard) {
    options.lang = "en";
    StartGame([](Aquarium::SaveDataManager& s) { s.SavePurchaseProduct(2, Category::BGM); });
    OpenStore();
    Frame();
    const float tall = Height(1);  // a species: price and owned count
    EXPECT_GT(tall, 0.0f);
    EXPECT_LT(Height(5), tall * 0.75f) << "the track in use shows no price: no empty lower half";
    EXPECT_LT(Height(2), tall * 0.75f) << "a bought track neither";
    EXPECT_FLOAT_EQ(Height(8), tall) << "a species not owned shows its price";

    // The moon jelly is the species in use (its select button), the first track the track in use
    // (its purchase button): both say so on the same face.
    EXPECT_EQ(TextUnder(Under(Row(1), "SelectButton"), "Label"), "In use");
    EXPECT_EQ(TextUnder(Under(Row(5), "PurchaseButton"), "ChangeButtonText"), "In use");
    EXPECT_EQ(Face(1, "SelectButton"), Aquarium::Content::UiKit::QuietButtonColor);
    EXPECT_EQ(Face(5, "PurchaseButton"), Aquarium::Content::UiKit::QuietButtonColor);
    EXPECT_EQ(Face(2, "PurchaseButton"), Aquarium::Content::UiKit::AccentColor) << "a track to change to";
}

TEST_F(StoreCardTest, APurchaseLightsItsCardUpForAMomentAndLeavesTheOthers) {
    StartGame();
    OpenStore();
    const glm::vec4 resting = Card(1);
    PressIn(1, "PurchaseButton");  // a second moon jelly, 100 of the 400 diamonds
    EXPECT_GT(Card(1).b, resting.b + 0.05f) << "lit right after the purchase";
    EXPECT_EQ(Card(8), resting) << "another card stays as it was";
    RunFor(1.0);
    EXPECT_EQ(Card(1), resting) << "back to rest within a second";
}

}  // namespace
