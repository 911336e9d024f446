// What the device does where a context lacks something (ES 3.0 and WebGL 2 lack more than GL 3.3):
// a half-float target reads back as bytes, and without float colour buffers the HDR frame is drawn
// into 8-bit targets instead of being given up.
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/gl/GlDevice.h"
#include "tests/engine/render/RenderFixture.h"

using namespace RenderTesting;

namespace {

struct DeviceFallbackTest : RenderTest {
    void TearDown() override {
        engine::GlDevice::Get().ForgoFloatTargets(false);
        RenderTest::TearDown();
    }
};

}  // namespace

TEST_F(DeviceFallbackTest, AHalfFloatTargetReadsBackAsBytesWithOrWithoutFloatColourBuffers) {
    engine::GlDevice& device = engine::GlDevice::Get();
    for (bool forgo : {false, true}) {
        SCOPED_TRACE(forgo ? "without float colour buffers" : "as the context offers");
        device.ForgoFloatTargets(forgo);
        if (forgo) {
            EXPECT_FALSE(device.HasFloatTargets());
        }
        engine::RenderTargetHandle target = device.CreateRenderTarget(4, 2, engine::TargetFormat::Rgba16F, false);
        ASSERT_FALSE(target.Empty());
        engine::DrawList list;
        list.BindTarget(target);
        list.Viewport(0, 0, 4, 2);
        list.Clear(true, {0.25f, 0.5f, 1.5f, 1.0f}, false);  // blue above white clamps on reading
        device.Submit(list);
        std::vector<uint8_t> rgba(4 * 2 * 4, 7);
        ASSERT_TRUE(device.ReadPixels(target, rgba.data()));
        EXPECT_EQ(device.TakeError(), 0u);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            EXPECT_NEAR(rgba[i], 64, 1) << i;
            EXPECT_NEAR(rgba[i + 1], 128, 1) << i;
            EXPECT_EQ(rgba[i + 2], 255) << i;
            EXPECT_EQ(rgba[i + 3], 255) << i;
        }
        device.Destroy(target);
    }
}

TEST_F(DeviceFallbackTest, WithoutFloatColourBuffersTheFrameStillGoesThroughTheToneCurveClampedAtWhite) {
    auto* cam = MakeCamera();
    auto quad = [&](const char* name, glm::vec3 emission, float x) {
        auto* r = MakeUnlit(name, engine::MeshFactory::Quad(1.2f, 1.2f), {0, 0, 0, 1}, {x, 0, 0});
        r->GetMaterial()->SetEmission(emission);
        const glm::vec3 p = cam->WorldToScreenPoint({x, 0, 0});
        return glm::ivec2(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const glm::ivec2 grey = quad("Grey", {0.5f, 0.5f, 0.5f}, -0.7f);
    const glm::ivec2 orange = quad("Orange", {3.0f, 1.0f, 0.3f}, 0.7f);  // red above white, green at it
    engine::PostProcessSettings post;
    post.enabled = true;
    post.bloomStrength = 0.0f;
    struct Seen {
        Rgb grey, orange;
    };
    auto frameAt = [&](float scale) {
        post.renderScale = scale;
        engine::RenderSettings::SetPostProcess(post);
        Frame();
        return Seen{Pixel(grey.x, grey.y), Pixel(orange.x, orange.y)};
    };
    const Seen withFloats = frameAt(1.0f);
    // The targets are made again when their size changes: the second set without float buffers.
    frameAt(0.5f);
    engine::GlDevice::Get().ForgoFloatTargets(true);
    const Seen without = frameAt(1.0f);

    // Straight to the screen mid grey would be 128: the filmic curve lifts it, in both frames alike.
    EXPECT_GT(withFloats.grey.r, 132) << withFloats.grey;
    EXPECT_TRUE(Near(without.grey, withFloats.grey, 2)) << without.grey << " against " << withFloats.grey;
    // Half floats keep the orange's hue above white; 8 bits clamp its red to its green.
    EXPECT_GT(withFloats.orange.r - withFloats.orange.g, 10) << withFloats.orange;
    EXPECT_LE(std::abs(without.orange.r - without.orange.g), 2) << without.orange;
    EXPECT_LT(without.orange.r, 255) << "still through the curve " << without.orange;
}
