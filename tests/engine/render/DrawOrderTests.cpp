// Blending and draw order, texture tiling and offset, the swappable sky, and what is not drawn.
#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderFixture.h"

using namespace RenderTesting;

namespace {

struct DrawOrderTest : RenderTest {
    Rgb Centre() const { return Pixel(Width / 2, Height / 2); }
};

}  // namespace

TEST_F(DrawOrderTest, BlendedSurfacesComposeOverWhatIsBehindThem) {
    struct Case {
        const char* name;
        engine::BlendMode blend;
        float alpha;
        Rgb expected;
    };
    const Case cases[] = {
        {"alpha half", engine::BlendMode::Alpha, 0.5f, {128, 0, 128}},
        {"alpha quarter", engine::BlendMode::Alpha, 0.25f, {64, 0, 191}},
        {"additive", engine::BlendMode::Additive, 1.0f, {255, 0, 255}},
        {"opaque", engine::BlendMode::Opaque, 0.5f, {255, 0, 0}},
    };
    MakeCamera();
    for (const Case& c : cases) {
        // The blended quad is created first and is nearer: it must still be drawn after the opaque one.
        auto* front = MakeUnlit("front", engine::MeshFactory::Quad(20, 20), {1, 0, 0, c.alpha}, {0, 0, 0}, c.blend);
        auto* back = MakeUnlit("back", engine::MeshFactory::Quad(20, 20), {0, 0, 1, 1}, {0, 0, 1});
        Frame();
        EXPECT_TRUE(Near(Centre(), c.expected, 3)) << c.name << ": " << Centre();
        engine::Object::DestroyImmediate(&front->GetGameObject());
        engine::Object::DestroyImmediate(&back->GetGameObject());
    }
}

TEST_F(DrawOrderTest, TransparentSurfacesAreDrawnBackToFront) {
    MakeCamera();
    // Nearer green created first; the far red must be drawn first for this result.
    MakeUnlit("near", engine::MeshFactory::Quad(20, 20), {0, 1, 0, 0.5f}, {0, 0, 0}, engine::BlendMode::Alpha);
    MakeUnlit("far", engine::MeshFactory::Quad(20, 20), {1, 0, 0, 0.5f}, {0, 0, 1}, engine::BlendMode::Alpha);
    Frame();
    EXPECT_TRUE(Near(Centre(), {64, 128, 0}, 3)) << Centre();
}

TEST_F(DrawOrderTest, DisabledRenderersAndInactiveObjectsAreNotDrawnAndLayersAreCulled) {
    auto* cam = MakeCamera();
    auto* quad = MakeUnlit("quad", engine::MeshFactory::Quad(20, 20), {1, 1, 1, 1}, {0, 0, 0});
    Frame();
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
    quad->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
    quad->SetEnabled(true);
    quad->GetGameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
    quad->GetGameObject().SetActive(true);
    quad->GetGameObject().SetLayer(5);
    cam->SetCullingMask(~(1u << 5));
    Frame();
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
    cam->SetCullingMask(~0u);
    Frame();
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
}

TEST_F(DrawOrderTest, TextureOffsetAndTilingShiftThePattern) {
    // Two texels: black on the left half, white on the right.
    auto tex = std::make_shared<engine::Texture2D>(2, 1, std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 255, 255});
    tex->SetFilter(engine::FilterMode::Point);
    auto* cam = MakeCamera();
    auto* quad = MakeUnlit("caustics", engine::MeshFactory::Quad(2, 2), {1, 1, 1, 1}, {0, 0, 0});
    auto& mat = *quad->GetMaterial();
    mat.SetMainTexture(tex);
    struct Case {
        glm::vec2 offset, scale;
        int left, right;  // expected grey level at u = 0.3 and u = 0.7
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, 0, 255},       {{0.5f, 0}, {1, 1}, 255, 0},  // shifted by half: the halves swap
        {{1.0f, 0}, {1, 1}, 0, 255},                                  // a whole turn wraps back
        {{0.25f, 0}, {1, 1}, 255, 255},                               // u 0.55 and 0.95: both in the white half
        {{0, 0}, {2, 1}, 255, 0},                                     // tiled twice: u 0.6 and 1.4 (= 0.4)
    };
    for (const Case& c : cases) {
        mat.SetTextureOffset(c.offset);
        mat.SetTextureScale(c.scale);
        Frame();
        int xl = static_cast<int>(cam->WorldToScreenPoint({-0.4f, 0, 0}).x);
        int xr = static_cast<int>(cam->WorldToScreenPoint({0.4f, 0, 0}).x);
        EXPECT_EQ(Pixel(xl, Height / 2).g, c.left) << "offset " << c.offset.x << " scale " << c.scale.x;
        EXPECT_EQ(Pixel(xr, Height / 2).g, c.right) << "offset " << c.offset.x << " scale " << c.scale.x;
    }
}

TEST_F(DrawOrderTest, TheSkyMaterialCanBeSwappedAtRunTime) {
    auto* cam = MakeCamera();
    cam->SetClearFlags(engine::CameraClearFlags::Skybox);
    cam->SetBackgroundColor({0, 1, 0, 1});
    Frame();
    EXPECT_TRUE(Near(Centre(), {0, 255, 0})) << "no sky: the background colour";

    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::Sky);
    sky->SetColor({0, 0, 1, 1});           // zenith
    sky->SetSecondaryColor({1, 0, 0, 1});  // horizon
    engine::RenderSettings::SetSkybox(sky);
    Frame();
    Rgb horizon = Centre(), high = Pixel(Width / 2, Height - 1);
    EXPECT_TRUE(Near(horizon, {255, 0, 0}, 6)) << horizon;
    EXPECT_GT(high.b, 60) << high;  // looking up turns towards the zenith colour
    EXPECT_LT(high.r, 250) << high;

    auto night = std::make_shared<engine::Material>(engine::ShaderKind::Sky);
    night->SetColor({0.2f, 0.2f, 0.2f, 1});
    night->SetSecondaryColor({0.2f, 0.2f, 0.2f, 1});
    engine::RenderSettings::SetSkybox(night);
    Frame();
    EXPECT_TRUE(Near(Centre(), {51, 51, 51}, 2)) << Centre();

    // Opaque geometry covers the sky.
    MakeUnlit("wall", engine::MeshFactory::Quad(2, 2), {1, 1, 1, 1}, {0, 0, 0});
    Frame();
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
}

TEST_F(DrawOrderTest, ADarkSkyIsDitheredAndItsPanoramaShowsNoSeamBehindTheCamera) {
    auto* cam = MakeCamera({0, 0, 0});
    cam->SetClearFlags(engine::CameraClearFlags::Skybox);
    // A deep-water night: in 8 bits the whole height spans a few steps, which show as bands.
    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::Sky);
    sky->SetColor({0.08f, 0.1f, 0.2f, 1});
    sky->SetSecondaryColor({0.02f, 0.04f, 0.1f, 1});
    engine::RenderSettings::SetSkybox(sky);
    Frame();
    // A band's edge is a row where the colour steps in (nearly) every column at once; dithered,
    // the step is spread over several rows, a part of the columns in each.
    int sharpest = 0;
    for (int y = Height / 2 + 1; y < Height; ++y) {
        int stepped = 0;
        for (int x = 0; x < Width; ++x) stepped += Near(Pixel(x, y), Pixel(x, y - 1), 0) ? 0 : 1;
        sharpest = std::max(sharpest, stepped);
    }
    EXPECT_LT(sharpest, Width * 8 / 10) << "at most " << sharpest << " of " << Width
                                        << " columns step between two rows";
    const Rgb low = Pixel(Width / 2, Height / 2 + 4), high = Pixel(Width / 2, Height - 1);
    EXPECT_GT(high.b, low.b + 10) << "still a gradient: " << low << " to " << high;

    // Behind the camera the panorama's longitude wraps from 1 to 0. Rows alternating white and
    // black average to grey at the smallest mip level, which a wrong level of detail picks there.
    constexpr int N = 64;
    std::vector<uint8_t> stripes(N * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            for (int c = 0; c < 4; ++c) stripes[(y * N + x) * 4 + c] = (y % 2 == 0 || c == 3) ? 255 : 0;
    sky->SetColor({1, 1, 1, 1});
    sky->SetSecondaryColor({1, 1, 1, 1});
    sky->SetMainTexture(std::make_shared<engine::Texture2D>(N, N, stripes));
    sky->SetTextureScale({1.0f, 1.5f});  // stripes a few pixels tall on screen
    const auto spread = [&](int x) {
        int lo = 255, hi = 0;
        for (int y = Height / 4; y < 3 * Height / 4; ++y) {
            lo = std::min(lo, Pixel(x, y).r);
            hi = std::max(hi, Pixel(x, y).r);
        }
        return hi - lo;
    };
    // The wrap falls between pixels or inside a 2x2 block of them (where the derivatives are
    // taken), as the view turns by fractions of a pixel.
    for (float turn : {0.0f, 0.12f, 0.25f, 0.37f, 0.5f, 0.75f}) {
        cam->GetTransform().SetRotation(engine::Mathf::Euler({0.0f, 180.0f + turn, 0.0f}));
        Frame();
        const int beside = std::min(spread(Width / 2 - 8), spread(Width / 2 + 8));
        ASSERT_GT(beside, 100) << "the stripes show beside the wrap";
        for (int x = Width / 2 - 4; x <= Width / 2 + 4; ++x)
            EXPECT_GT(spread(x), beside / 2) << "turned " << turn << " degrees, column " << x << " is washed out";
    }
}
