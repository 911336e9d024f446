// Legibility measured on rendered frames: each shown text of a screen is drawn once with and once
// without it, the pixels it changes are its glyphs, and the colours there give its contrast with
// what lies behind it (relative luminance ratio: at least 4.5 to 1, 3 to 1 for large text and
// icons). With ONDELLE_SHOT_DIR set, each screen's frame is also written there as a PNG file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ads/AdNetworks.h"
#include "engine/platform/Platform.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Text.h"
#include "game/app/StartupHooks.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "tests/game/content/GameScreenTestHelpers.h"
#include "tests/support/HeadlessGl.h"

using GameSceneTesting::GameScreenHarness;
using TestSupport::HeadlessGl;

namespace {

double Linear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(const uint8_t* p) { return 0.2126 * Linear(p[0]) + 0.7152 * Linear(p[1]) + 0.0722 * Linear(p[2]); }
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The contrast of the text that `with` shows and `without` lacks. The text's colour is what its
// solid strokes show (the pixels it changes most, not the anti-aliased rims); what lies behind it
// is `without` wherever the text changes the frame. Of these background pixels, the ratio that
// nine in ten reach; no pixels when the text changes nothing.
double GlyphContrast(const engine::CapturedImage& with, const engine::CapturedImage& without,
                     const std::vector<bool>& unsteady, int* glyphPixels) {
    const size_t n = static_cast<size_t>(with.width) * static_cast<size_t>(with.height);
    std::vector<int> change(n);
    int most = 0;
    for (size_t i = 0; i < n; ++i) {
        if (unsteady[i]) continue;
        const uint8_t *a = &with.rgba[i * 4], *b = &without.rgba[i * 4];
        change[i] = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        most = std::max(most, change[i]);
    }
    *glyphPixels = 0;
    if (most == 0) return 1.0;  // nothing to measure
    double textLuminance = 0.0;
    int solid = 0;
    std::vector<double> behind;
    for (size_t i = 0; i < n; ++i) {
        if (change[i] * 10 >= most * 9) {
            textLuminance += Luminance(&with.rgba[i * 4]);
            ++solid;
        }
        if (change[i] * 10 >= most * 3) behind.push_back(Luminance(&without.rgba[i * 4]));
    }
    textLuminance /= solid;
    std::vector<double> ratios;
    for (double l : behind) ratios.push_back(Ratio(textLuminance, l));
    std::sort(ratios.begin(), ratios.end());
    *glyphPixels = static_cast<int>(ratios.size());
    return ratios[ratios.size() / 10];
}

void CollectTexts(engine::GameObject* go, std::vector<engine::Text*>& out) {
    if (!go->ActiveSelf()) return;
    if (auto* text = go->GetComponent<engine::Text>(); text && text->Enabled() && !text->GetText().empty())
        out.push_back(text);
    for (engine::Transform* child : go->GetTransform().Children()) CollectTexts(&child->GetGameObject(), out);
}

// The soft bands a list shows over its clipped edges: a text under one is meant to be fading out.
void CollectEdgeFades(engine::GameObject* go, std::vector<engine::Rect>& out) {
    if (!go->ActiveSelf()) return;
    if (go->Name() == "TopFade" || go->Name() == "BottomFade")
        out.push_back(engine::RectTransform::Of(*go).ScreenRect());
    for (engine::Transform* child : go->GetTransform().Children()) CollectEdgeFades(&child->GetGameObject(), out);
}

bool UnderAnEdgeFade(engine::Text* text, const std::vector<engine::Rect>& fades) {
    const engine::Rect r = engine::RectTransform::Of(text->GetGameObject()).ScreenRect();
    return std::any_of(fades.begin(), fades.end(), [&](const engine::Rect& f) { return f.Intersect(r).height > 0.0f; });
}

struct ContrastTest : testing::TestWithParam<const char*>, GameScreenHarness, HeadlessGl {
    static void SetUpTestSuite() { HeadlessGl::Open(ScreenWidth, ScreenHeight); }
    static void TearDownTestSuite() { HeadlessGl::Close(); }

    void SetUp() override {
        ASSERT_EQ(initError, "");
        engine::Screen::SetSize(ScreenWidth, ScreenHeight);
        hook = platform->AttachRenderer(rt);
        options.lang = GetParam();
        engine::ads::AdNetworks::Current().SetSimulationMode(engine::ads::AdSimulationMode::Instant);
        Aquarium::App::StartupHooks::Standard().RunAll();
    }

    // A frame that advances no time, so that two in a row differ only in what the test changed.
    engine::CapturedImage Still() {
        rt.Step(0.0f);
        engine::CapturedImage image = engine::ScreenCapture::ReadFramebuffer();
        platform->Present();
        return image;
    }

    /// Every shown text under root that falls short of its contrast, one line each; empty when all pass.
    std::string Illegible(const std::string& rootName, const std::string& shot) {
        engine::GameObject* root = Named(rootName);
        if (!root) return "no " + rootName;
        const engine::CapturedImage frame = Still();
        if (const char* folder = std::getenv("ONDELLE_SHOT_DIR"))
            engine::ScreenCapture::WritePng(
                (std::filesystem::path(folder) / (shot + "-" + GetParam() + ".png")).string(), frame);
        // A few pixels of the tank may change from one still frame to the next (a jellyfish's
        // pulse): they are left out of every measure.
        const engine::CapturedImage again = Still();
        std::vector<bool> unsteady(frame.rgba.size() / 4);
        size_t moving = 0;
        for (size_t i = 0; i < unsteady.size(); ++i)
            moving += unsteady[i] = !std::equal(&frame.rgba[i * 4], &frame.rgba[i * 4 + 3], &again.rgba[i * 4]);
        if (moving * 100 > unsteady.size()) return "the frame changes without time passing: nothing can be measured";
        std::vector<engine::Text*> texts;
        CollectTexts(root, texts);
        std::vector<engine::Rect> fades;
        CollectEdgeFades(root, fades);
        std::ostringstream out;
        int measured = 0;
        for (engine::Text* text : texts) {
            if (UnderAnEdgeFade(text, fades)) continue;
            text->SetEnabled(false);
            int pixels = 0;
            const double ratio = GlyphContrast(frame, Still(), unsteady, &pixels);
            text->SetEnabled(true);
            // A text that changes no pixel at all is not on screen (scrolled out of a list's view):
            // one of the colour of its background would still change its anti-aliased rims.
            if (pixels == 0) continue;
            const bool large = text->FontSize() >= 24.0f || text->Face() == engine::FontFace::Icons;
            const double needed = large ? 3.0 : 4.5;
            ++measured;
            if (ratio < needed)
                out << text->GetGameObject().Name() << " \"" << text->GetText() << "\": " << ratio << " < " << needed
                    << " (" << pixels << " glyph pixels)\n";
        }
        if (measured == 0) return "no text shown under " + rootName;
        return out.str();
    }

    engine::Subscription hook;
};

TEST_P(ContrastTest, TheTanksHeaderFooterAndOpenMenuReadClearly) {
    StartGame();
    RunFor(0.5);
    EXPECT_EQ(Illegible("Canvas", "tank"), "");
    TapOn("MenuButton");
    RunFor(1.0);
    EXPECT_EQ(Illegible("Canvas", "menu"), "");
}

TEST_P(ContrastTest, TheStoreAndTheSettingsReadClearly) {
    StartGame();
    OpenStore();
    RunFor(1.0);
    EXPECT_EQ(Illegible("StoreScreen", "store"), "");
    TapOn("BackButton");
    TapOn("SettingButton");
    RunFor(1.0);
    EXPECT_EQ(Illegible("SettingScreen", "settings"), "");
}

TEST_P(ContrastTest, EachRewardDialogAndTheShareToastReadClearly) {
    StartGame();
    engine::GameObject* toast = Named("ShareToast");
    ASSERT_NE(toast, nullptr);
    toast->GetComponent<engine::Text>()->SetText(std::string(GetParam()) == "ja"
                                                     ? "ピクチャに保存し、テキストをコピーしました"
                                                     : "Saved to Pictures, text copied");
    toast->SetActive(true);  // as the share helper shows it
    RunFor(0.5);
    EXPECT_EQ(Illegible("Canvas", "toast"), "");
    toast->SetActive(false);

    auto* spawner = rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->Spawn();
    for (const char* name : {"WelcomeBackDialog", "TreasureBoxDialog", "AdditionalPointPanel"}) {
        SCOPED_TRACE(name);
        engine::GameObject* dialog = Named(name);
        ASSERT_NE(dialog, nullptr);
        dialog->SetActive(true);
        RunFor(1.0);  // past its fade-in
        EXPECT_EQ(Illegible(name, name), "");
        dialog->SetActive(false);
    }
}

TEST_P(ContrastTest, TheDailyBonusAndTheFullScreenAdvertReadClearly) {
    dayAlreadyBegun = false;  // the day's bonus dialog offers the video
    StartGame();
    RunFor(1.0);
    EXPECT_EQ(Illegible("WelcomeBackDialog", "bonus"), "") << "with its amount and the video offer";
    TapOn("CollectDoubleButton");
    RunFor(0.2);
    ASSERT_TRUE(engine::ads::AdNetworks::Current().Showing().has_value());
    EXPECT_EQ(Illegible("AdvertCanvas", "advert"), "");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ContrastTest, testing::Values("ja", "en"));

}  // namespace
