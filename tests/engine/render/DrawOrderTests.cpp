// Blending and draw order, texture tiling and offset, the swappable sky, and what is not drawn.
#include "engine/render/RenderSettings.h"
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
