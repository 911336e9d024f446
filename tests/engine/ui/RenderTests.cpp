/*
 * Draws small UI scenes through a real GL context and checks the pixels that come back, along with
 * font loading and one logged warning. The scene tests build objects on the fixture's canvas, run
 * a frame, read the framebuffer into a byte vector and probe it at hand-computed coordinates, with
 * y growing upwards. Probes sit a few pixels inside or outside a computed edge, so moving or
 * resizing a shape means recomputing them. The GL context is shared between tests, so a test that
 * depends on a fresh state has to set it up itself. The font tests use no context and look only at
 * which files the constructor accepts.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/ShaderLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Icons.h"
#include "engine/ui/RoundedPanel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTexture.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace engine;

namespace {

class RenderTest : public UiTestSupport::UiTest {
protected:
    // A fatal failure here makes gtest skip the test body, so no test draws with a context that
    // failed to start.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(gl.Ok()) << gl.Error();
    }
    // Clears to opaque-looking black first, so what a previous frame or test left behind cannot be
    // counted. Tests that need another background clear, run the frame and read back themselves.
    std::vector<unsigned char> Draw() {
        gl.Clear(0, 0, 0);
        Frame();
        return gl.Read();
    }
    // Pixels inside r (screen coordinates) brighter than the black background.
    int Lit(const std::vector<unsigned char>& px, Rect r) {
        // The bounds are truncated to whole pixels and the upper ones are excluded, so a 100x200
        // rect visits exactly 20000 pixels.
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
                auto p = gl.At(px, x, y);
                // The threshold is on the sum of the channels, so it only separates shapes from
                // black; over a coloured panel it would count the panel too.
                if (p.r + p.g + p.b > 60) ++n;
            }
        return n;
    }
    void SavePng(const std::vector<unsigned char>& px, const char* path) {
        // GL rows run from the bottom; a PNG's from the top.
        std::vector<unsigned char> flipped(px.size());
        // Four bytes per pixel, with no padding between rows.
        size_t row = static_cast<size_t>(gl.Width()) * 4;
        for (int y = 0; y < gl.Height(); ++y)
            std::copy_n(&px[static_cast<size_t>(y) * row], row,
                        &flipped[static_cast<size_t>(gl.Height() - 1 - y) * row]);
        // A failed assertion returns from this helper only, which is why it returns void; the
        // calling test is marked failed but carries on.
        ASSERT_TRUE(stbi_write_png(path, gl.Width(), gl.Height(), 4, flipped.data(), static_cast<int>(row)));
    }
    UiTestSupport::GlContext& gl = UiTestSupport::GlContext::Shared();
};

TEST_F(RenderTest, ImagesDrawTheirColourInTheirRect) {
    // Position is the centre: 100 wide around 100 covers 50 to 150, so 51 is just inside the edge
    // and 49 just outside.
    MakeImage("Red", {100, 100}, {100, 100}, {1, 0, 0, 1});
    MakeImage("HalfBlue", {400, 800}, {100, 100}, {0, 0, 1, 0.5f});
    auto px = Draw();
    EXPECT_EQ(gl.At(px, 100, 100), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(gl.At(px, 51, 51), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(gl.At(px, 49, 100).r, 0) << "nothing outside the rect";
    EXPECT_NEAR(gl.At(px, 400, 800).b, 128, 2) << "half alpha over black";
}

TEST_F(RenderTest, AFirstFrameWithoutRoundedShapesReadiesTheShapeProgramAndShowsNothingOfIt) {
    MakeImage("Backdrop", {270, 480}, {540, 960}, {0.1f, 0.2f, 0.4f, 1});
    MakeImage("Bar", {270, 100}, {400, 14}, {0.5f, 0.8f, 1, 1});
    // The shared context may already hold the compiled program from an earlier test; without the
    // release the check on IsCompiled could pass without this frame doing anything.
    ShaderLibrary::Get().Release();  // as in a context's first frame
    const auto first = Draw();
    EXPECT_TRUE(ShaderLibrary::Get().IsCompiled("ui-shape"));
    const auto again = Draw();  // nothing readied this time
    EXPECT_TRUE(first == again) << "the readying draw showed";
    // The backdrop reaches the corner, since 270 - 540/2 = 0, and 0.1, 0.2 and 0.4 of 255 round to
    // 26, 51 and 102.
    EXPECT_EQ(gl.At(first, 0, 0), glm::ivec4(26, 51, 102, 255));
}

TEST_F(RenderTest, CanvasGroupAlphaMultipliesAndZeroHidesTheSubtree) {
    GameObject* panel = MakeImage("Panel", {270, 480}, {300, 300}, {0, 1, 0, 1});
    // The panel's lower left corner is at (120, 330), which added to (50, 50) gives the screen
    // centre.
    MakeImage("Child", {50, 50}, {40, 40}, {1, 1, 1, 1}, panel);  // panel-local: centre at (170, 380)
    auto* group = panel->AddComponent<CanvasGroup>();

    group->SetAlpha(0.5f);
    auto px = Draw();
    EXPECT_NEAR(gl.At(px, 270, 480).g, 128, 2);
    // Red is probed because the green panel has none: all of the 128 comes from the white child.
    EXPECT_NEAR(gl.At(px, 170, 380).r, 128, 2) << "the child fades with the group";

    group->SetAlpha(0.0f);
    px = Draw();
    EXPECT_EQ(Lit(px, {0, 0, 540, 960}), 0);

    // Opacity goes back to full so that only the inactive state can explain an empty frame.
    group->SetAlpha(1.0f);
    panel->SetActive(false);
    px = Draw();
    EXPECT_EQ(Lit(px, {0, 0, 540, 960}), 0) << "inactive objects are not drawn";
}

TEST_F(RenderTest, ScrollViewClipsItsContent) {
    GameObject* view = MakeImage("View", {270, 480}, {200, 200}, {0, 0, 0, 0});  // y 380..580
    view->AddComponent<ScrollRect>();
    // Centred at (270, 480) on screen, it would cover y 180 to 780 unclipped, so both strips
    // checked below for darkness would otherwise be lit.
    MakeImage("Tall", {100, 100}, {100, 600}, {1, 1, 1, 1}, view);  // spills far above and below
    auto px = Draw();
    // The visible part is 100x200, or 20000 pixels; the margin allows for up to 1000 lost at the
    // edges.
    EXPECT_GT(Lit(px, {220, 380, 100, 200}), 19000);
    EXPECT_EQ(Lit(px, {220, 600, 100, 200}), 0);
    EXPECT_EQ(Lit(px, {220, 150, 100, 200}), 0);
}

TEST_F(RenderTest, RoundedPanelFillsRoundsItsCornersAndCastsASoftShadow) {
    // 200x100 at x 170..370, y 430..530; corner radius 30; the shadow 10 px lower, blurred 6 px.
    GameObject* go = GameObject::Create("Panel", &canvas->GetTransform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->Place({0, 0}, {0, 0}, {200, 100});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({270, 480});
    auto* panel = go->AddComponent<RoundedPanel>();
    panel->SetColor({1, 1, 1, 1});
    RoundedPanel::Style style;
    style.radius = 30;
    style.shadowOffset = {0, -10};
    style.shadowBlur = 6;
    style.shadowColor = {0, 0, 0, 0.8f};
    panel->SetStyle(style);

    // Grey instead of Draw()'s black, because a black shadow would not show on black.
    gl.Clear(0.5f, 0.5f, 0.5f);
    Frame();
    auto px = gl.Read();
    // Read back rather than assumed: half of 255 may round either way, and the checks below
    // compare with it exactly.
    const int background = gl.At(px, 20, 20).r;
    ASSERT_NEAR(background, 128, 2);

    EXPECT_EQ(gl.At(px, 270, 480), glm::ivec4(255, 255, 255, 255)) << "centre filled";
    EXPECT_EQ(gl.At(px, 172, 480).r, 255) << "straight edge filled to the rect";
    EXPECT_EQ(gl.At(px, 271, 527).r, 255) << "top edge filled";
    // The corner's arc is centred at (200, 500); this pixel is 28 across and 27 up from there,
    // about 39 away against a radius of 30.
    EXPECT_EQ(gl.At(px, 172, 527).r, background) << "top-left corner outside the radius is background";
    EXPECT_EQ(gl.At(px, 367, 527).r, background) << "top-right corner outside the radius is background";
    EXPECT_EQ(gl.At(px, 160, 480).r, background) << "nothing beyond the shadow's blur";
    // The shadow's lower edge is at 430 - 10 = 420, so 424 is inside the shadow but below the
    // panel, while 405 is 15 px past that edge, beyond the 6 px blur.
    EXPECT_LT(gl.At(px, 270, 424).r, background - 20) << "the shadow darkens below the panel";
    EXPECT_EQ(gl.At(px, 270, 405).r, background) << "the shadow ends within its blur";

    // Along the top-left arc the coverage is fractional: neither fill nor background.
    int between = 0;
    // This 30x30 square holds the whole corner arc, about 47 px long, so more than 15 blended
    // pixels is a modest demand.
    for (int y = 500; y < 530; ++y)
        for (int x = 170; x < 200; ++x) {
            int r = gl.At(px, x, y).r;
            if (r > background + 15 && r < 240) ++between;
        }
    EXPECT_GT(between, 15) << "anti-aliased corner";

    // The group opacity fades the whole shape, shadow included.
    go->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    gl.Clear(0.5f, 0.5f, 0.5f);
    Frame();
    px = gl.Read();
    EXPECT_EQ(gl.At(px, 270, 480).r, background);
    EXPECT_EQ(gl.At(px, 270, 424).r, background);
}

TEST_F(RenderTest, RoundedPanelStretchesItsTextureInsideTheRoundedOutline) {
    // A two-row texture, red above blue, on a 200x100 panel at x 170..370, y 430..530, radius 30,
    // tinted to half green so the tint shows too.
    GameObject* go = GameObject::Create("Gradient", &canvas->GetTransform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->Place({0, 0}, {0, 0}, {200, 100});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({270, 480});
    auto* panel = go->AddComponent<RoundedPanel>();
    panel->SetStyle(RoundedPanel::Style::Flat(30));
    panel->SetTexture(UiTexture::FromRgba(1, 2, {255, 0, 0, 255, 0, 0, 255, 255}));
    panel->SetColor({1, 1, 1, 1});

    auto px = Draw();
    // The two texel centres fall at y 455 and 505. Linear filtering mixes the rows only between
    // them, so 526 and 434 can be compared exactly, while 480 gets a share of both.
    EXPECT_EQ(gl.At(px, 270, 526), glm::ivec4(255, 0, 0, 255)) << "the texture's top row at the top";
    EXPECT_EQ(gl.At(px, 270, 434), glm::ivec4(0, 0, 255, 255)) << "its bottom row at the bottom";
    const glm::ivec4 middle = gl.At(px, 270, 480);
    EXPECT_GT(middle.r, 60);
    EXPECT_GT(middle.b, 60) << "filtered in between";
    EXPECT_EQ(Lit(px, {170, 526, 4, 4}), 0) << "corners stay outside the radius";

    panel->SetColor({0.5f, 1, 1, 1});
    px = Draw();
    EXPECT_NEAR(gl.At(px, 270, 526).r, 128, 2) << "the colour tints the texture";

    panel->SetTexture(nullptr);
    px = Draw();
    EXPECT_EQ(gl.At(px, 270, 526), glm::ivec4(128, 255, 255, 255)) << "no texture: the plain colour";
}

TEST_F(RenderTest, JapaneseAndEnglishTextDrawGlyphsAndReuseTheirTexture) {
    MakeImage("Panel", {270, 480}, {500, 400}, {0.15f, 0.3f, 0.5f, 1});
    GameObject* label = MakeImage("Label", {270, 560}, {460, 120}, {0, 0, 0, 0});
    auto* text = label->AddComponent<Text>("今日のボーナスを受け取りましょう！ Daily bonus");
    text->SetFontSize(32);
    text->SetAlignment(TextAlign::Center);
    text->SetVerticalAlignment(TextVerticalAlign::Middle);

    auto px = Draw();
    Rect area = label->GetComponent<RectTransform>()->ScreenRect();
    // Lit() will not do here: the panel's own channels add up to about 243. Its red is only about
    // 38, so red alone tells the glyphs apart.
    int lit = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.YMax()); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.XMax()); ++x)
            if (gl.At(px, x, y).r > 150) ++lit;  // white glyphs on the blue panel
    EXPECT_GT(lit, 1500) << "glyphs drawn";
    // Fatal, because the lines below dereference the texture.
    ASSERT_TRUE(text->RenderedTexture());
    EXPECT_LE(text->RenderedTexture()->Width(), 460) << "wrapped to the rect";
    EXPECT_GT(text->RenderedTexture()->Height(), 60) << "two lines at least";

    auto texture = text->RenderedTexture();
    text->SetColor({1, 0.8f, 0, 1});
    Draw();
    EXPECT_EQ(text->RenderedTexture(), texture) << "a colour change only tints";
    text->SetText("ありがとう");
    Draw();
    EXPECT_NE(text->RenderedTexture(), texture);
    EXPECT_LT(text->RenderedTexture()->Height(), 60) << "one line";

    // Optional: the variable's value is the output path for a picture of a fuller scene. It runs
    // after the checks above, so the extra objects cannot affect them.
    if (const char* path = std::getenv("ONDELLE_UI_SNAPSHOT")) {
        text->SetText("今日のボーナスを受け取りましょう！ Daily bonus");
        GameObject* button = MakeImage("CollectButton", {270, 400}, {240, 80}, {0.95f, 0.6f, 0.2f, 1});
        button->AddComponent<Button>();
        // Local to the 240x80 button, centre (120, 40) with the same size makes the caption cover
        // it exactly.
        GameObject* caption = MakeImage("Caption", {120, 40}, {240, 80}, {0, 0, 0, 0}, button);
        auto* t = caption->AddComponent<Text>("受け取る");
        t->SetAlignment(TextAlign::Center);
        t->SetVerticalAlignment(TextVerticalAlign::Middle);
        GameObject* track = MakeImage("Slider", {270, 320}, {400, 16}, {0.3f, 0.3f, 0.3f, 1});
        auto* slider = track->AddComponent<Slider>();
        GameObject* fill = MakeImage("Fill", {0, 0}, {0, 0}, {0.3f, 0.8f, 1, 1}, track);
        fill->GetComponent<RectTransform>()->SetAnchors({0, 0}, {0, 1});
        fill->GetComponent<RectTransform>()->SetPivot({0, 0});
        slider->SetFillRect(fill->GetComponent<RectTransform>());
        slider->SetValue(0.75f);
        SavePng(Draw(), path);
    }
}

TEST(FontTest, FindsAJapaneseFontAndRejectsOneWithoutJapaneseGlyphs) {
    std::string path = Font::FindJapaneseFont();
    EXPECT_NO_THROW(Font{path});
    // Caught by hand to inspect the message: a font that could not be opened would also throw, so
    // the type alone would not show that the glyphs were the reason.
    try {
        Font latin("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        ADD_FAILURE() << "accepted a font without Japanese glyphs";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("Japanese"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Font("/nonexistent.ttf"), FontError);
}

TEST(FontTest, IconFaceNeedsTheIconGlyphsAndTextNeedsJapanese) {
    const std::string icons = Font::FindIconFont();
    EXPECT_TRUE(icons.ends_with(".ttf") || icons.ends_with(".otf")) << icons;
    // The same file passes for one face and fails for the other, so the check depends on the
    // requested face and not on the file alone.
    EXPECT_NO_THROW(Font(icons, FontFace::Icons));
    EXPECT_THROW(Font(icons, FontFace::Text), FontError) << "the icon font has no Japanese";
    try {
        Font text(Font::FindJapaneseFont(), FontFace::Icons);
        ADD_FAILURE() << "a text font passed for the icon face";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("fonts-material-design-icons-iconfont"), std::string::npos) << e.what();
    }
}

TEST_F(RenderTest, IconFaceDrawsOneSquareGlyphPerIcon) {
    GameObject* box = MakeImage("Icons", {270, 480}, {300, 100}, {0, 0, 0, 0});
    auto* icons = box->AddComponent<Text>(std::string(Icon::Heart) + Icon::Diamond);
    icons->SetFont(FontFace::Icons);
    icons->SetFontSize(40);
    icons->SetAlignment(TextAlign::Center);
    icons->SetVerticalAlignment(TextVerticalAlign::Middle);
    Draw();
    ASSERT_TRUE(icons->RenderedTexture());
    // Material icons are 1 em square: two of them at 40 px are 80 px wide.
    EXPECT_NEAR(icons->RenderedTexture()->Width(), 80, 2);
    // The rect is the box itself. Two 40 px squares hold 3200 pixels, so 1200 asks for a bit over
    // a third of them to be lit.
    const int iconPixels = Lit(Draw(), {120, 430, 300, 100});
    EXPECT_GT(iconPixels, 1200) << "two solid glyphs";

    // The text font has no such codepoints: what it draws (empty boxes) is something else.
    auto iconTexture = icons->RenderedTexture();
    icons->SetFont(FontFace::Text);
    const int textPixels = Lit(Draw(), {120, 430, 300, 100});
    EXPECT_NE(icons->RenderedTexture(), iconTexture) << "a face change renders again";
    // Compared with the icon count rather than a fixed number, as the shape of the empty boxes
    // depends on the text font.
    EXPECT_LT(textPixels, iconPixels / 2) << "icons " << iconPixels << ", text face " << textPixels;
}

}  // namespace

// Texts can come from a server (the house advert): the warning that names a missing glyph quotes
// the text escaped, so an escape sequence or a newline in it cannot rewrite the terminal or forge
// a log line.
TEST_F(RenderTest, AMissingGlyphWarningQuotesItsTextEscaped) {
    // Has to exist before Draw(), which is when the warning is logged.
    TestSupport::LogCapture log;
    GameObject* label = MakeImage("Label", {270, 480}, {460, 120}, {0, 0, 0, 0});
    label->AddComponent<Text>("Evil\x1b[31mRED\n[error] forged");
    Draw();
    int warnings = 0;
    for (const auto& line : log.Lines()) {
        // Keeps only the warning about the escape character; other lines in the log are not
        // judged.
        if (line.text.find("has no glyph for U+001B") == std::string::npos) continue;
        ++warnings;
        EXPECT_EQ(line.text.find('\x1b'), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
        // The doubled backslashes stand for literal ones: the log must spell out \x1b and \x0a as
        // text in place of the raw bytes.
        EXPECT_NE(line.text.find("Evil\\x1b[31mRED\\x0a[error] forged"), std::string::npos) << line.text;
    }
    // Also keeps the loop honest: with no matching line, none of its checks would have run.
    EXPECT_EQ(warnings, 1);
}
