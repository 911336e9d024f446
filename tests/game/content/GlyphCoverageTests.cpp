// No empty boxes: every text the game can show, in Japanese and English, has its glyphs in the font
// it is drawn with (the text font for words, the icon font for icons).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "engine/ads/AdNetworks.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "game/app/StartupHooks.h"
#include "game/domain/ShopCatalogueLoader.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "game/framework/LocalizeDataMaster.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using GameSceneTesting::GameScreenHarness;

namespace {

// "U+2713 in "✓"" for each character the face's font lacks; empty when it has them all.
std::string Missing(engine::FontFace face, const std::string& text) {
    std::string out;
    for (char32_t c : engine::Font::Of(face).MissingGlyphs(text)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        out += std::string(code) + " in \"" + text + "\"\n";
    }
    return out;
}

TEST(GlyphCoverageTest, TheTextFontHasEveryCharacterOfTheTextsAndTheCatalogue) {
    std::string missing;
    for (const auto& entry : Aquarium::Framework::LocalizeDataMaster::LoadDefault()->LocalizeDataList)
        missing += Missing(engine::FontFace::Text, entry.Japanese) + Missing(engine::FontFace::Text, entry.English);
    for (const auto& product : Aquarium::Data::ShopCatalogueLoader::LoadDefault(4))
        missing += Missing(engine::FontFace::Text, product.name) + Missing(engine::FontFace::Text, product.detail);
    EXPECT_EQ(missing, "");
}

TEST(GlyphCoverageTest, ACharacterTheFontLacksIsFound) {
    // The check mark that once showed as an empty box: the text font lacks it, the icon font has
    // the icon drawn in its place.
    EXPECT_EQ(engine::Font::Of(engine::FontFace::Text).MissingGlyphs("OK ✓ クラゲ\n"), U"✓");
    EXPECT_EQ(engine::Font::Of(engine::FontFace::Icons).MissingGlyphs("\uE5CA"), U"");
}

struct SceneGlyphTest : testing::TestWithParam<const char*>, GameScreenHarness {
    void SetUp() override {
        options.lang = GetParam();
        engine::ads::AdNetworks::Current().SetSimulationMode(engine::ads::AdSimulationMode::Instant);
        Aquarium::App::StartupHooks::Standard().RunAll();
    }
    // Every text of the loaded scenes as it stands now, shown or not, with its face.
    void Collect() {
        for (engine::Scene* scene : rt.Scenes().LoadedScenes())
            for (engine::GameObject* go : scene->Objects())
                if (auto* text = go->GetComponent<engine::Text>(); text && !text->GetText().empty())
                    seen.insert({text->Face(), text->GetText()});
    }
    void Open(const std::string& name) {
        engine::GameObject* go = Named(name);
        ASSERT_NE(go, nullptr) << name;
        go->SetActive(true);
        RunFor(0.3);
        Collect();
        go->SetActive(false);
    }
    std::set<std::pair<engine::FontFace, std::string>> seen;
};

TEST_P(SceneGlyphTest, EveryScreenDialogAndTheAdvertDrawEachCharacter) {
    dayAlreadyBegun = false;  // the first run: the bonus dialog with its video offer
    StartGame();
    RunFor(0.5);
    Collect();
    TapOn("CollectDoubleButton");  // the full-screen advert, watched to its reward
    for (int i = 0; i < 8; ++i) {
        RunFor(0.5);
        Collect();
    }
    ASSERT_TRUE(engine::ads::AdNetworks::Current().Showing().has_value());
    TapOn("AdCloseButton");
    RunFor(0.5);
    OpenStore();
    Collect();
    TapOn("BackButton");  // back to the open menu
    TapOn("SettingButton");
    Collect();
    Open("AdditionalPointPanel");
    rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>()->Spawn();
    Open("TreasureBoxDialog");

    ASSERT_GT(seen.size(), 40u) << "the screens were not all reached";
    std::string missing;
    for (const auto& [face, text] : seen) missing += Missing(face, text);
    EXPECT_EQ(missing, "");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SceneGlyphTest, testing::Values("ja", "en"));

}  // namespace
