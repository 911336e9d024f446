// The store's species and background cards show what they sell as the renderer draws it,
// headless; with no GL device the store is built all the same and the cards go without a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdNetworks.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTexture.h"
#include "game/app/StartupHooks.h"
#include "tests/game/content/GameScreenTestHelpers.h"
#include "tests/support/HeadlessGl.h"

using GameSceneTesting::GameScreenHarness;
using GameSceneTesting::Under;
using TestSupport::HeadlessGl;

namespace {

// The surface is opened once for the whole suite, while SetUp attaches it to each test's own
// runtime. TearDown then fails any test whose log holds a GL error, even if its pictures passed.
struct StorePictureTest : testing::Test, GameScreenHarness, HeadlessGl {
    static void SetUpTestSuite() { HeadlessGl::Open(ScreenWidth, ScreenHeight); }
    static void TearDownTestSuite() { HeadlessGl::Close(); }
    void SetUp() override {
        // A failed open ends the test here with its message, before platform is used; gtest skips
        // the body after a fatal failure in SetUp.
        ASSERT_EQ(initError, "");
        engine::Screen::SetSize(ScreenWidth, ScreenHeight);
        hook = platform->AttachRenderer(rt);
        engine::ads::AdNetworks::Current().SetSimulationMode(engine::ads::AdSimulationMode::Instant);
        Aquarium::App::StartupHooks::Standard().RunAll();
    }
    void TearDown() override { EXPECT_FALSE(log.HasContaining("OpenGL error")); }

    // Null stands for a missing picture object, an inactive one or one without an Image, so a test
    // can read null as "this card shows no picture".
    engine::Image* Picture(int productId) {
        engine::GameObject* go = Under(Row(productId), "Picture");
        return go && go->ActiveInHierarchy() ? go->GetComponent<engine::Image>() : nullptr;
    }

    // A member rather than a local in SetUp, so that the subscription lives through the test body.
    engine::Subscription hook;
};

// Mean colour distance per pixel between two pictures of one size.
double MeanDifference(const engine::UiTexture& a, const engine::UiTexture& b) {
    // Sums the absolute differences of red, green and blue, skipping alpha, and divides by pixels,
    // not channels: a change of (2, 1, 1) everywhere gives 4.0, and the largest result is 765. The
    // loop runs over a's bytes, so b must have at least as many.
    double sum = 0;
    for (size_t i = 0; i < a.Pixels().size(); i += 4)
        for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a.Pixels()[i + c]) - int(b.Pixels()[i + c]));
    return sum / double(a.Pixels().size() / 4);
}

// Pixels clearly brighter than the dark water behind the subject, of all.
double LitShare(const engine::UiTexture& t) {
    // The limit applies to the sum of three channels: a grey of 67 (201) counts as lit, one of 66
    // (198) does not.
    size_t lit = 0;
    for (size_t i = 0; i < t.Pixels().size(); i += 4)
        if (t.Pixels()[i] + t.Pixels()[i + 1] + t.Pixels()[i + 2] > 200) ++lit;
    return double(lit) / double(t.Pixels().size() / 4);
}

// The brightest pixel's luma less the darkest's.
int LumaRange(const engine::UiTexture& t) {
    // Starting from the opposite extremes lets the first pixel set both bounds. Luma here is the
    // plain channel sum, 0 to 765.
    int low = 255 * 3, high = 0;
    for (size_t i = 0; i < t.Pixels().size(); i += 4) {
        const int luma = t.Pixels()[i] + t.Pixels()[i + 1] + t.Pixels()[i + 2];
        low = std::min(low, luma);
        high = std::max(high, luma);
    }
    return high - low;
}

TEST_F(StorePictureTest, SpeciesAndBackgroundCardsShowTheirOwnRenderedPictures) {
    options.lang = "en";
    StartGame();
    RunFor(0.5);
    // Taken before the store opens, to compare with once the cards have been drawn.
    const glm::vec3 tankFog = engine::RenderSettings::Fog().color;
    const glm::vec3 tankAmbient = engine::RenderSettings::AmbientLight();
    OpenStore();
    Frame();
    // The three species' products, then the four backgrounds'.
    const std::vector<std::vector<int>> groups = {{1, 8, 9}, {6, 10, 11, 12}};
    std::map<int, std::shared_ptr<engine::UiTexture>> pictures;
    for (const auto& group : groups) {
        for (int id : group) {
            engine::Image* image = Picture(id);
            ASSERT_NE(image, nullptr) << "product " << id << " shows no picture";
            std::shared_ptr<engine::UiTexture> t = image->Texture();
            ASSERT_NE(t, nullptr);
            ASSERT_GT(t->Width(), 0);
            // Four bytes a pixel: the helpers index the pixels without checks and rely on this.
            ASSERT_EQ(t->Pixels().size(), size_t(t->Width()) * t->Height() * 4);
            EXPECT_GT(LumaRange(*t), 60) << "product " << id << ": a flat picture";
            pictures[id] = t;
        }
        // Each pair within a group is compared once, three pairs of species and six of
        // backgrounds; a species is never compared with a background.
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j)
                EXPECT_GT(MeanDifference(*pictures[group[i]], *pictures[group[j]]), 4.0)
                    << "products " << group[i] << " and " << group[j] << " look alike";
    }
    for (int id : groups[0]) {
        const double lit = LitShare(*pictures[id]);
        EXPECT_GT(lit, 0.02) << "product " << id << ": no jellyfish on the water";
        EXPECT_LT(lit, 0.9) << "product " << id << ": no water around the jellyfish";
    }
    EXPECT_EQ(Picture(5), nullptr) << "a track's card has its preview button instead";
    // Drawing the other backgrounds left the tank's own water as it was.
    EXPECT_EQ(engine::RenderSettings::Fog().color, tankFog);
    EXPECT_EQ(engine::RenderSettings::AmbientLight(), tankAmbient);

    // Drawn once: the store opened again shows the very same pictures.
    TapOn("BackButton");
    RunFor(0.5);
    TapOn("ShopButton");
    RunFor(0.5);
    ASSERT_NE(Picture(1), nullptr);
    // Compares addresses, not pixels. The map still holds the first texture, so a redrawn one
    // could not reuse its address and pass.
    EXPECT_EQ(Picture(1)->Texture(), pictures[1]);
}

// No renderer is attached here, so these tests run the store without a GL surface.
struct StoreWithoutGlTest : testing::Test, GameScreenHarness {};

TEST_F(StoreWithoutGlTest, ABoughtJellyfishGrowsIntoTheTankAtOnceAndTheOthersStayAsTheyWere) {
    StartGame([](Aquarium::SaveDataManager& s) { s.SaveMoney(1000); });
    const std::vector<engine::GameObject*> before = ShownJellyfish();
    ASSERT_EQ(before.size(), 1u);
    const float oldScale = before[0]->GetTransform().LocalScale().x;
    OpenStore();
    PressIn(1, "PurchaseButton");
    const std::vector<engine::GameObject*> after = ShownJellyfish();
    ASSERT_EQ(after.size(), 2u) << "the newcomer is in the tank while the store is still open";
    // Picks whichever is not the old jellyfish, so the order of the list does not matter.
    engine::GameObject* newcomer = after[0] == before[0] ? after[1] : after[0];
    const float first = newcomer->GetTransform().LocalScale().x;
    Frame();
    const float next = newcomer->GetTransform().LocalScale().x;
    RunFor(1.0);
    // The frame after this reading shows that growth has ended: a scale still changing would
    // differ from settled.
    const float settled = newcomer->GetTransform().LocalScale().x;
    Frame();
    EXPECT_GT(first, 0.0f);
    EXPECT_GT(next, first) << "it grows";
    EXPECT_LT(first, settled * 0.5f) << "it starts small";
    EXPECT_FLOAT_EQ(newcomer->GetTransform().LocalScale().x, settled) << "and then keeps the scale it was given";
    EXPECT_FLOAT_EQ(before[0]->GetTransform().LocalScale().x, oldScale) << "the one already there does not grow again";
}

TEST_F(StoreWithoutGlTest, SpeciesCardsGoWithoutAPicture) {
    StartGame();
    OpenStore();
    Frame();
    ASSERT_NE(Row(1), nullptr);
    engine::GameObject* picture = Under(Row(1), "Picture");
    ASSERT_NE(picture, nullptr);
    // ActiveSelf looks at the picture's own switch; ActiveInHierarchy would also be false if only
    // a parent were hidden.
    EXPECT_FALSE(picture->ActiveSelf());
}

}  // namespace
