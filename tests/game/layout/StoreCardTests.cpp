// The store's cards take the shape of what they show, and answer a purchase.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/RoundedPanel.h"
#include "game/content/UiKit.h"
#include "game/domain/ShopData.h"
#include "game/framework/SoundManager.h"
#include "game/save/Category.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using Aquarium::Category;
using GameSceneTesting::GameScreenHarness;
using GameSceneTesting::Under;

namespace {

// Helpers that read a store card by its product id. Those that measure or read colours use the row
// without checking it, so the store must be open and the product listed.
struct StoreCardTest : testing::Test, GameScreenHarness {
    float Height(int productId) { return engine::RectTransform::Of(*Row(productId)).ScreenRect().height; }
    glm::vec4 Face(int productId, const char* button) {
        return Under(Row(productId), button)->GetComponent<engine::RoundedPanel>()->Color();
    }
    glm::vec4 Card(int productId) { return Row(productId)->GetComponent<engine::RoundedPanel>()->Color(); }
    Aquarium::SaveDataManager& Save() { return *Aquarium::SaveDataManager::Instance(); }
    bool Shown(engine::GameObject* go) { return go && go->ActiveInHierarchy(); }
    std::optional<std::string> PlayingTrack() {
        auto* sound = Aquarium::Framework::SoundManager::Instance();
        engine::AudioSource* channel = sound ? sound->BgmSource() : nullptr;
        // No manager, no source, no clip and a stopped source all give nullopt, so silence never
        // compares equal to a track's name.
        if (!channel || !channel->Clip() || !channel->IsPlaying()) return std::nullopt;
        return channel->Clip()->Name();
    }
    std::string TrackOf(int productId) {
        for (const auto& p : rt.FindObjectOfType<Aquarium::Data::ShopData>()->Data())
            if (p.productId == productId) return p.prefabFileName;
        // A text no track is expected to have, so a wrong id fails the comparison and names itself
        // in the message.
        return "<no product " + std::to_string(productId) + ">";
    }
};

TEST_F(StoreCardTest, CardsWithoutAPriceAreShortAndInUseLooksTheSameOnEveryKindOfCard) {
    options.lang = "en";
    // The purchase goes into the save through the StartGame callback, so product 2 already counts
    // as bought when the store is opened.
    StartGame([](Aquarium::SaveDataManager& s) { s.SavePurchaseProduct(2, Category::BGM); });
    OpenStore();
    Frame();
    // The yardstick for the other cards: if this one is 200 px high, a card without a price must
    // stay under 150.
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
    // Taken before the purchase, as it is the colour that the lit card is compared with and must
    // return to.
    const glm::vec4 resting = Card(1);
    PressIn(1, "PurchaseButton");  // a second moon jelly, 100 of the 400 diamonds
    EXPECT_GT(Card(1).b, resting.b + 0.05f) << "lit right after the purchase";
    EXPECT_EQ(Card(8), resting) << "another card stays as it was";
    RunFor(1.0);
    // The comparison is exact, so the effect has to end on the resting colour itself and not
    // merely near it.
    EXPECT_EQ(Card(1), resting) << "back to rest within a second";
}

TEST_F(StoreCardTest, ATracksCardPlaysItsPreviewUntilPressedAgainOrTheStoreClosesOrItsTimeIsUp) {
    StartGame();
    RunFor(1.2);  // the player's track starts a second in
    OpenStore();
    const std::optional<std::string> own = PlayingTrack();
    ASSERT_TRUE(own.has_value()) << "the player's track plays in the store";
    EXPECT_FALSE(Shown(Under(Row(1), "PreviewButton"))) << "a species' card has none";
    ASSERT_TRUE(Shown(Under(Row(2), "PreviewButton")));
    // If the previewed track were the player's own, the checks below could not tell a preview from
    // its end.
    ASSERT_NE(TrackOf(2), *own);

    PressIn(2, "PreviewButton");
    EXPECT_EQ(PlayingTrack(), TrackOf(2));
    // The same button starts and stops a preview, and stopping must bring back the player's track,
    // not silence.
    PressIn(2, "PreviewButton");
    EXPECT_EQ(PlayingTrack(), own) << "pressed again: the player's own track";

    PressIn(2, "PreviewButton");
    // Nothing is pressed here: the preview has to run out by itself within these 16 seconds.
    RunFor(16.0);
    EXPECT_EQ(PlayingTrack(), own) << "a preview is short";

    // Started afresh, and checked to be playing, so that leaving the store is what ends it.
    PressIn(2, "PreviewButton");
    EXPECT_EQ(PlayingTrack(), TrackOf(2));
    TapOn("BackButton");
    RunFor(1.0);
    EXPECT_EQ(PlayingTrack(), own) << "leaving the store ends the preview";
    // The saved choice is read as well as the sound, since a preview that stored its track would
    // only show at a later start.
    EXPECT_EQ(Save().GetCurrentBGM(), own) << "a preview chooses nothing";
}

}  // namespace
