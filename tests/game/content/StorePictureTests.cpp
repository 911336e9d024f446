// The store's species cards show the species as the renderer draws it, headless; with no GL
// device the store is built all the same and the cards go without a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/ads/AdNetworks.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTexture.h"
#include "game/app/StartupHooks.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using GameSceneTesting::GameScreenHarness;
using GameSceneTesting::Under;

namespace {

struct StorePictureTest : testing::Test, GameScreenHarness {
    static void SetUpTestSuite() {
        platform = std::make_unique<engine::Platform>();
        engine::PlatformOptions o;
        o.headless = true;
        o.width = ScreenWidth;
        o.height = ScreenHeight;
        initError = platform->Init(o).value_or("");
    }
    static void TearDownTestSuite() { platform.reset(); }
    void SetUp() override {
        ASSERT_EQ(initError, "");
        engine::Screen::SetSize(ScreenWidth, ScreenHeight);
        hook = platform->AttachRenderer(rt);
        engine::ads::AdNetworks::Current().SetSimulationMode(engine::ads::AdSimulationMode::Instant);
        Aquarium::App::StartupHooks::Standard().RunAll();
    }
    void TearDown() override { EXPECT_FALSE(log.HasContaining("OpenGL error")); }

    engine::Image* Picture(int productId) {
        engine::GameObject* go = Under(Row(productId), "Picture");
        return go && go->ActiveInHierarchy() ? go->GetComponent<engine::Image>() : nullptr;
    }

    static inline std::unique_ptr<engine::Platform> platform;
    static inline std::string initError;
    engine::Subscription hook;
};

// Mean colour distance per pixel between two pictures of one size.
double MeanDifference(const engine::UiTexture& a, const engine::UiTexture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.Pixels().size(); i += 4)
        for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a.Pixels()[i + c]) - int(b.Pixels()[i + c]));
    return sum / double(a.Pixels().size() / 4);
}

// Pixels clearly brighter than the dark water behind the subject, of all.
double LitShare(const engine::UiTexture& t) {
    size_t lit = 0;
    for (size_t i = 0; i < t.Pixels().size(); i += 4)
        if (t.Pixels()[i] + t.Pixels()[i + 1] + t.Pixels()[i + 2] > 200) ++lit;
    return double(lit) / double(t.Pixels().size() / 4);
}

TEST_F(StorePictureTest, EachSpeciesCardShowsItsOwnRenderedJellyfish) {
    options.lang = "en";
    StartGame();
    RunFor(0.5);
    OpenStore();
    Frame();
    const int species[] = {1, 8, 9};  // the three species' products
    std::shared_ptr<engine::UiTexture> pictures[3];
    for (int i = 0; i < 3; ++i) {
        engine::Image* image = Picture(species[i]);
        ASSERT_NE(image, nullptr) << "product " << species[i] << " shows no picture";
        pictures[i] = image->Texture();
        ASSERT_NE(pictures[i], nullptr);
        ASSERT_GT(pictures[i]->Width(), 0);
        ASSERT_EQ(pictures[i]->Pixels().size(), size_t(pictures[i]->Width()) * pictures[i]->Height() * 4);
        const double lit = LitShare(*pictures[i]);
        EXPECT_GT(lit, 0.02) << "product " << species[i] << ": no jellyfish on the water";
        EXPECT_LT(lit, 0.9) << "product " << species[i] << ": no water around the jellyfish";
    }
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            EXPECT_GT(MeanDifference(*pictures[i], *pictures[j]), 4.0)
                << "products " << species[i] << " and " << species[j] << " look alike";
    EXPECT_EQ(Picture(5), nullptr) << "a track's card has its preview button instead";

    // Drawn once: the store opened again shows the very same pictures.
    TapOn("BackButton");
    RunFor(0.5);
    TapOn("ShopButton");
    RunFor(0.5);
    ASSERT_NE(Picture(1), nullptr);
    EXPECT_EQ(Picture(1)->Texture(), pictures[0]);
}

struct StoreWithoutGlTest : testing::Test, GameScreenHarness {};

TEST_F(StoreWithoutGlTest, SpeciesCardsGoWithoutAPicture) {
    StartGame();
    OpenStore();
    Frame();
    ASSERT_NE(Row(1), nullptr);
    engine::GameObject* picture = Under(Row(1), "Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->ActiveSelf());
}

}  // namespace
