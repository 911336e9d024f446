#pragma once
// A headless window and GL context shared by the render tests of one program, a fresh Runtime with
// the renderer attached per test, and pixel reads of the frame just drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "tests/support/HeadlessGl.h"
#include "tests/support/LogCapture.h"

namespace RenderTesting {

struct Rgb {
    int r, g, b;
};

class RenderTest : public testing::Test, public TestSupport::HeadlessGl {
public:
    static constexpr int Width = 96;
    static constexpr int Height = 128;

    static void SetUpTestSuite() { Open(Width, Height); }
    static void TearDownTestSuite() { Close(); }

    void SetUp() override {
        ASSERT_EQ(initError, "");
        engine::Screen::SetSize(Width, Height);  // a non-GL test may have changed it
        rt.Scenes().CreateScene("Render");
        hook = platform->AttachRenderer(rt);
        // The tests measure colours as the scene draws them; the post-processing tests turn the
        // HDR frame on themselves.
        engine::PostProcessSettings straight;
        straight.enabled = false;
        engine::RenderSettings::SetPostProcess(straight);
    }
    void TearDown() override { EXPECT_FALSE(logs.HasContaining("OpenGL error")) << "the renderer reported a GL error"; }

    /// A camera at `position` looking along +Z, clearing to black.
    engine::Camera* MakeCamera(const glm::vec3& position = {0, 0, -5}) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform().SetPosition(position);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
        cam->SetBackgroundColor({0, 0, 0, 1});
        return cam;
    }

    /// An object drawing `mesh` with a fresh unlit material of `color`.
    engine::MeshRenderer* MakeUnlit(const std::string& name, std::shared_ptr<engine::Mesh> mesh, const glm::vec4& color,
                                    const glm::vec3& position, engine::BlendMode blend = engine::BlendMode::Opaque) {
        auto mat = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
        mat->SetColor(color);
        mat->SetBlend(blend);
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        return go->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    }

    /// Runs a frame and reads what it drew.
    void Frame(float dt = 1.0f / 60.0f) {
        rt.Step(dt);
        image = engine::ScreenCapture::ReadFramebuffer();
        platform->Present();
    }
    /// Pixel (x, y) of the last frame, y from the bottom.
    [[nodiscard]] Rgb Pixel(int x, int y) const {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    TestSupport::LogCapture logs;
    engine::Runtime rt;
    engine::Subscription hook;
    engine::CapturedImage image;
};

/// True when every channel is within tolerance of the expected value.
inline bool Near(const Rgb& c, const Rgb& expected, int tolerance = 4) {
    return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
           std::abs(c.b - expected.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace RenderTesting
