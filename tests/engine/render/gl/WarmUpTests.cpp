// First draws compiled on helper contexts: the frame they are made for looks as it does without
// them, the main context goes on drawing, a platform with helpers closes and opens again, and a
// start after a run that noted the same driver makes none.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int Width = 64, Height = 48;

// Two frames of a scene with several new combinations of blend mode, texture and target (the
// HDR frame and its post passes), drawn on a fresh platform with `helpers` warm-up contexts.
struct Drawn {
    engine::CapturedImage first, second;
    size_t warmed = 0;
    std::string error;
};

Drawn DrawScene(int helpers, const std::string& record = {}) {
    Drawn out;
    engine::PlatformOptions options;
    options.headless = true;
    options.width = Width;
    options.height = Height;
    options.warmUpContexts = helpers;
    options.warmUpRecord = record;
    engine::Platform platform;
    if (auto error = platform.Init(options)) {
        out.error = *error;
        return out;
    }
    engine::RenderSettings::Reset();  // post-processing on: more passes, more combinations
    const size_t warmedBefore = engine::GlDevice::Get().WarmedDraws();
    {
        engine::Runtime rt;
        rt.Scenes().CreateScene("WarmUp");
        engine::Subscription hook = platform.AttachRenderer(rt);
        auto* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetPosition({0, 0, -5});
        camera->AddComponent<engine::Camera>()->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
        const engine::BlendMode blends[] = {engine::BlendMode::Opaque, engine::BlendMode::Alpha,
                                            engine::BlendMode::Additive};
        auto gradient = engine::Texture2D::Gradient(16, 16, {1, 0, 0, 1}, {0, 1, 0, 0.5f});
        for (int i = 0; i < 3; ++i) {
            auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
            material->SetColor({0.5f + 0.2f * i, 0.6f, 1.0f - 0.3f * i, 0.7f});
            material->SetBlend(blends[i]);
            if (i > 0) material->SetMainTexture(gradient);
            auto* quad = engine::GameObject::Create("Quad" + std::to_string(i));
            quad->GetTransform().SetPosition({-1.2f + 1.2f * i, 0.3f * i, 0});
            quad->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Quad(1.5f, 1.5f), material);
        }
        rt.Step(1.0f / 60.0f);
        out.first = engine::ScreenCapture::ReadFramebuffer();
        platform.Present();
        rt.Step(1.0f / 60.0f);
        out.second = engine::ScreenCapture::ReadFramebuffer();
        platform.Present();
        hook.Dispose();
        (void)platform.EndFrames(rt);
    }
    out.warmed = engine::GlDevice::Get().WarmedDraws() - warmedBefore;
    return out;
}

}  // namespace

TEST(WarmUpTest, AFirstFrameWithHelperContextsIsTheSamePictureAsWithoutThem) {
    TestSupport::LogCapture logs;
    const Drawn alone = DrawScene(0);
    ASSERT_EQ(alone.error, "");
    EXPECT_EQ(alone.warmed, 0u);
    // Twice with helpers: the second platform's helpers start afresh after the first one closed.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("platform with helpers, run " + std::to_string(run));
        const Drawn helped = DrawScene(3);
        ASSERT_EQ(helped.error, "");
        EXPECT_GE(helped.warmed, 2u) << "the helpers made none of the frame's new draws";
        ASSERT_EQ(helped.first.rgba.size(), alone.first.rgba.size());
        EXPECT_TRUE(helped.first.rgba == alone.first.rgba) << "the warmed-up first frame differs";
        EXPECT_TRUE(helped.second.rgba == alone.second.rgba) << "the frame after it differs";
    }
    EXPECT_FALSE(logs.HasContaining("OpenGL error"));
    engine::RenderSettings::Reset();
}

TEST(WarmUpTest, AStartAfterARunThatNotedTheSameDriverMakesNoHelpers) {
    TestSupport::LogCapture logs;
    TestSupport::TempDir dir;
    const std::string record = (dir / "first-draws").string();
    std::ofstream(record) << "another driver\n";
    const Drawn first = DrawScene(3, record);
    ASSERT_EQ(first.error, "");
    EXPECT_GE(first.warmed, 2u) << "a note of another driver counts as none";
    const Drawn again = DrawScene(3, record);
    ASSERT_EQ(again.error, "");
    EXPECT_EQ(again.warmed, 0u) << "the driver's cache already holds these draws";
    EXPECT_TRUE(again.first.rgba == first.first.rgba);
    engine::RenderSettings::Reset();
}
