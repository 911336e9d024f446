// The HDR frame and fog: light brighter than white keeps its hue and stays below flat white after
// the filmic curve, bloom spreads a bright object's light past its edge, edge smoothing and
// multisampling soften edges, and fog pulls far surfaces towards its colour by distance, as each mode says.
#include <cmath>

#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderFixture.h"

using namespace RenderTesting;

namespace {

struct PostProcessTest : RenderTest {
    void SetPost(bool enabled, float bloomStrength = 0.6f, int samples = 0, bool antiAlias = false) {
        engine::PostProcessSettings post;
        post.enabled = enabled;
        post.bloomStrength = bloomStrength;
        post.msaaSamples = samples;
        post.antiAlias = antiAlias;
        engine::RenderSettings::SetPostProcess(post);
    }
    // An unlit white quad whose emission pushes it past white.
    engine::MeshRenderer* MakeBright(const glm::vec3& color, float size, const glm::vec3& position = {0, 0, 0}) {
        auto* r = MakeUnlit("Bright", engine::MeshFactory::Quad(size, size), {1, 1, 1, 1}, position);
        r->GetMaterial()->SetColor({0, 0, 0, 1});
        r->GetMaterial()->SetEmission(color);
        return r;
    }
};

}  // namespace

TEST_F(PostProcessTest, LightBrighterThanWhiteKeepsItsHueBelowFlatWhite) {
    MakeCamera();
    MakeBright({3.0f, 1.6f, 0.6f}, 3.0f);  // an over-bright orange
    SetPost(false);
    Frame();
    const Rgb clipped = Pixel(Width / 2, Height / 2);
    EXPECT_TRUE(Near(clipped, {255, 255, 153}, 2)) << "without tone mapping the red and green clip " << clipped;

    SetPost(true, 0.0f);
    Frame();
    const Rgb mapped = Pixel(Width / 2, Height / 2);
    EXPECT_LT(mapped.r, 255) << mapped;
    EXPECT_GT(mapped.r, 235) << mapped;
    EXPECT_GT(mapped.r, mapped.g) << "still warm, not white " << mapped;
    EXPECT_GT(mapped.g - mapped.b, 40) << mapped;

    // A mid grey stays mid-range (the curve's toe and shoulder lift it a little): it bends the
    // highlights, not the whole frame.
    MakeBright({0.5f, 0.5f, 0.5f}, 3.0f, {0, 0, -0.1f});
    Frame();
    const Rgb grey = Pixel(Width / 2, Height / 2);
    EXPECT_NEAR(grey.r, 140, 20) << grey;
}

TEST_F(PostProcessTest, BloomSpreadsABrightObjectsLightPastItsEdgeAndOnlyWhenOn) {
    auto* cam = MakeCamera();
    MakeBright({4, 4, 4}, 0.6f);
    // A point a little outside the quad's right edge.
    const glm::vec3 edge = cam->WorldToScreenPoint({0.3f, 0, 0});
    const int x = static_cast<int>(edge.x) + 5, y = Height / 2;
    struct Case {
        const char* name;
        bool post;
        float bloom;
        bool glows;
    };
    const Case cases[] = {{"no post-processing", false, 0.0f, false},
                          {"tone mapping, no bloom", true, 0.0f, false},
                          {"bloom", true, 0.6f, true}};
    for (const Case& c : cases) {
        SetPost(c.post, c.bloom);
        Frame();
        const Rgb inside = Pixel(Width / 2, Height / 2), beside = Pixel(x, y);
        EXPECT_GT(inside.r, 230) << c.name << " " << inside;
        if (c.glows)
            EXPECT_GT(beside.r, 25) << c.name << ": light spreads past the edge " << beside;
        else
            EXPECT_LT(beside.r, 3) << c.name << ": black beside the quad " << beside;
    }
    // A dim object gives no glow: only the bright parts bloom.
    engine::Object::DestroyImmediate(engine::GameObject::Find("Bright"));
    MakeBright({0.5f, 0.5f, 0.5f}, 0.6f);
    SetPost(true);
    Frame();
    EXPECT_LT(Pixel(x, y).r, 3) << Pixel(x, y);
}

TEST_F(PostProcessTest, EdgeSmoothingAndMultisamplingBlendTheEdgesOfATiltedQuad) {
    MakeCamera();
    auto* quad = MakeUnlit("Quad", engine::MeshFactory::Quad(2, 2), {1, 1, 1, 1}, {0, 0, 0});
    quad->GetTransform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));
    auto partialPixels = [&] {
        int partial = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (const int r = Pixel(x, y).r; r > 40 && r < 190) ++partial;
        return partial;
    };
    struct Case {
        const char* name;
        int samples;
        bool antiAlias;
        bool smooth;
    };
    const Case cases[] = {{"neither", 0, false, false}, {"edge smoothing", 0, true, true}, {"4x MSAA", 4, false, true}};
    for (const Case& c : cases) {
        SetPost(true, 0.0f, c.samples, c.antiAlias);
        Frame();
        const int partial = partialPixels();
        if (c.smooth)
            EXPECT_GT(partial, 60) << c.name << ": edge pixels are partly covered";
        else
            EXPECT_LT(partial, 10) << c.name << ": edge pixels are all or nothing";
        EXPECT_GT(Pixel(Width / 2, Height / 2).r, 220) << c.name << ": the inside stays white";
    }
}

// The default chain (bloom, edge smoothing, tone map) on a small scene, pixel for pixel as the
// original chain of separate passes drew it: halving the passes must not change the look.
TEST_F(PostProcessTest, TheDefaultChainDrawsAKnownSceneAsTheReferenceDoes) {
    MakeCamera();
    MakeBright({3.0f, 1.6f, 0.6f}, 0.6f, {-0.6f, 0.6f, 0});
    auto* tilted = MakeUnlit("Tilted", engine::MeshFactory::Quad(1.4f, 1.4f), {0.9f, 0.9f, 0.9f, 1}, {0.4f, -0.7f, 0});
    tilted->GetTransform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));
    MakeUnlit("Dim", engine::MeshFactory::Quad(0.8f, 0.5f), {0.1f, 0.3f, 0.5f, 1}, {0.7f, 0.9f, 0.1f});
    engine::RenderSettings::SetPostProcess(engine::PostProcessSettings{});
    Frame();
    struct Probe {
        const char* name;
        int x, y;
        Rgb expected;
    };
    const Probe probes[] = {
        {"inside the bright quad", 34, 77, {253, 248, 196}},
        {"glow 4 px left of it", 24, 77, {51, 19, 6}},
        {"glow 5 px right of it", 45, 77, {35, 14, 5}},
        {"glow fading 10 px right", 50, 77, {8, 4, 2}},
        {"smoothed left edge of the tilted quad", 47, 30, {181, 181, 181}},
        {"smoothed right edge, inner", 52, 30, {140, 140, 140}},
        {"smoothed right edge, outer", 54, 30, {84, 84, 84}},
        {"dim quad, no glow", 63, 83, {15, 78, 151}},
        {"beside the dim quad", 73, 83, {0, 0, 0}},
        {"far background", 5, 5, {0, 0, 0}},
    };
    for (const Probe& p : probes) {
        const Rgb seen = Pixel(p.x, p.y);
        EXPECT_TRUE(Near(seen, p.expected, 3)) << p.name << ": " << seen << " expected " << p.expected;
    }
}

TEST_F(PostProcessTest, FogPullsFarSurfacesTowardsItsColourByDistance) {
    SetPost(false);  // fog is measured on its own, before any curve
    MakeCamera({0, 0, 0});
    const glm::vec3 fogColor{0.0f, 0.0f, 1.0f};
    // A white quad fills the view; fog is worked out per vertex and one lies on the view's centre.
    auto* quad = MakeUnlit("Far", engine::MeshFactory::Quad(200, 200, 40, 40), {1, 1, 1, 1}, {0, 0, 20});
    struct Case {
        const char* name;
        engine::FogSettings fog;
        float distance;
        float keep;  // share of white left
    };
    auto fog = [&](bool on, engine::FogMode mode, float density, float start, float end) {
        engine::FogSettings f;
        f.enabled = on;
        f.mode = mode;
        f.color = fogColor;
        f.density = density;
        f.start = start;
        f.end = end;
        return f;
    };
    const Case cases[] = {
        {"off", fog(false, engine::FogMode::Linear, 0, 0, 1), 20, 1.0f},
        {"linear, before its start", fog(true, engine::FogMode::Linear, 0, 30, 60), 20, 1.0f},
        {"linear, half way", fog(true, engine::FogMode::Linear, 0, 10, 30), 20, 0.5f},
        {"linear, past its end", fog(true, engine::FogMode::Linear, 0, 5, 15), 20, 0.0f},
        {"exponential, near", fog(true, engine::FogMode::Exponential, 0.05f, 0, 0), 4, std::exp(-0.2f)},
        {"exponential, far", fog(true, engine::FogMode::Exponential, 0.05f, 0, 0), 40, std::exp(-2.0f)},
    };
    for (const Case& c : cases) {
        engine::RenderSettings::SetFog(c.fog);
        quad->GetTransform().SetPosition({0, 0, c.distance});
        Frame();
        const int white = static_cast<int>(std::lround(255 * c.keep));
        const Rgb seen = Pixel(Width / 2, Height / 2);
        EXPECT_TRUE(Near(seen, {white, white, 255}, 6)) << c.name << ": " << seen << " expected " << white;
    }
}

TEST_F(PostProcessTest, AFrameDrawnSmallerIsStretchedOverTheWholeWindow) {
    MakeCamera();
    // A bright quad over the right half of the view, its left edge on the centre line.
    MakeBright({0.8f, 0.1f, 0.1f}, 40.0f, {20.0f, 0.0f, 0.0f});
    for (float scale : {1.0f, 0.75f, 0.5f}) {
        SCOPED_TRACE(scale);
        engine::PostProcessSettings post;
        post.renderScale = scale;
        engine::RenderSettings::SetPostProcess(post);
        Frame();
        for (const auto& [x, y] : {std::pair{Width * 6 / 10, Height / 2}, {Width - 3, 2}, {Width - 3, Height - 3}})
            EXPECT_GT(Pixel(x, y).r, 100) << "lit at " << x << "," << y << " " << Pixel(x, y);
        for (const auto& [x, y] : {std::pair{Width * 4 / 10, Height * 3 / 10}, {2, 2}, {2, Height - 3}})
            EXPECT_LT(Pixel(x, y).r, 30) << "dark at " << x << "," << y << " " << Pixel(x, y);
    }
}
