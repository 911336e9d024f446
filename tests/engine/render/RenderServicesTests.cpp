// Render state belongs to the runtime: a new runtime starts from the defaults, and what an ended
// runtime had asked for is dropped with it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "tests/support/TempDir.h"

using namespace engine;

// Checks that render state lives and dies with its Runtime, by ending one runtime in an inner
// scope and looking at the static accessors afterwards. The first test fills the settings and the
// camera and light registries, the second leaves a screenshot request unserved. Scopes matter
// here: the old runtime must be destroyed before the next one is built.
TEST(RenderServicesTest, ANewRuntimeStartsWithDefaultSettingsAndEmptyRegistries) {
    const glm::vec3 defaultAmbient = [] {
        Runtime rt;
        return RenderSettings::AmbientLight();
    }();
    {
        Runtime rt;
        rt.Scenes().CreateScene("First");
        RenderSettings::SetAmbientLight({1, 0, 0});
        RenderSettings::SetSkybox(std::make_shared<Material>(ShaderKind::Sky));
        GameObject::Create("Camera")->AddComponent<Camera>();
        GameObject::Create("Light")->AddComponent<Light>(LightType::Point);
        ASSERT_EQ(Camera::AllCameras().size(), 1u);
        ASSERT_EQ(Light::All().size(), 1u);
    }
    Runtime rt;
    EXPECT_EQ(RenderSettings::AmbientLight(), defaultAmbient);
    EXPECT_EQ(RenderSettings::Skybox(), nullptr);
    EXPECT_TRUE(Camera::AllCameras().empty());
    EXPECT_TRUE(Light::All().empty());
}

TEST(RenderServicesTest, AScreenshotAskedForInARuntimeThatEndsBeforeItsFrameIsNoLongerPending) {
    TestSupport::TempDir dir;
    const std::string path = (dir / "never.png").string();
    {
        Runtime rt;
        ScreenCapture::CaptureScreenshot(path);
        EXPECT_EQ(ScreenCapture::PendingCaptures(), 1);
    }
    // Read while no runtime exists, so the count must have dropped when the old one ended, not
    // when a new one started.
    EXPECT_EQ(ScreenCapture::PendingCaptures(), 0) << "whoever waits for it would wait forever";
    Runtime next;
    // A step and a wait give a leftover request its chance to write before the file is looked for.
    next.Step(1.0f / 60.0f);
    ScreenCapture::WaitForPendingWrites();
    EXPECT_FALSE(std::filesystem::exists(path));
}
