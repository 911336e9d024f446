// The GL device both passes submit to: foreign GL state between frames changes nothing, GPU
// objects go with the runtime while the context lives, objects of a closed context are made again
// (never deleted in the next one), and textures sample the mipmaps built on the CPU.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlForeignState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTexture.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr int Width = 96, Height = 128;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::unique_ptr<Platform> OpenPlatform() {
    auto platform = std::make_unique<Platform>();
    PlatformOptions options;
    options.headless = true;
    options.width = Width;
    options.height = Height;
    if (auto error = platform->Init(options)) {
        ADD_FAILURE() << *error;
        return nullptr;
    }
    return platform;
}

// Objects the device holds besides the programs: those belong to the ShaderLibrary for the life of
// the context, compiled whenever a frame first wants them.
int ObjectsBesidesPrograms() {
    return RenderDevice::Current().LiveObjects() - static_cast<int>(ShaderLibrary::Get().Compiled());
}

Camera* AddCamera() {
    auto* go = GameObject::Create("Main Camera");
    go->GetTransform().SetPosition({0, 0, -5});
    auto* cam = go->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor({0, 0, 0, 1});
    return cam;
}

MeshRenderer* AddQuad(const glm::vec3& position, const glm::vec4& color, ShaderKind shader = ShaderKind::Unlit,
                      BlendMode blend = BlendMode::Opaque, std::shared_ptr<Texture2D> texture = nullptr,
                      float size = 2.0f) {
    auto mat = std::make_shared<Material>(shader);
    mat->SetColor(color);
    mat->SetBlend(blend);
    mat->SetMainTexture(std::move(texture));
    auto* go = GameObject::Create("Quad");
    go->GetTransform().SetPosition(position);
    return go->AddComponent<MeshRenderer>(MeshFactory::Quad(size, size), std::move(mat));
}

// A canvas with one image, placed in screen pixels.
Image* AddImage(glm::vec2 center, glm::vec2 size, const glm::vec4& color,
                std::shared_ptr<UiTexture> texture = nullptr) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    auto* go = GameObject::Create("Image", &canvas->GetTransform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->Place({0, 0}, {0, 0}, size);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(center);
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    image->SetTexture(std::move(texture));
    return image;
}

// These tests count the scene's GPU objects and measure its colours as drawn: no HDR frame.
void StraightToScreen() {
    PostProcessSettings straight;
    straight.enabled = false;
    RenderSettings::SetPostProcess(straight);
}

// Steps a frame and reads it (rows from the top).
CapturedImage Frame(Runtime& rt, Platform& platform) {
    rt.Step(1.0f / 60.0f);
    CapturedImage image = ScreenCapture::ReadFramebuffer();
    platform.Present();
    return image;
}

Rgb At(const CapturedImage& image, int x, int yFromBottom) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(image.height - 1 - yFromBottom) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

}  // namespace

TEST(DeviceTest, ForeignGlStateBetweenFramesChangesNothingInTheNextFrame) {
    TestSupport::LogCapture logs;
    auto platform = OpenPlatform();
    ASSERT_TRUE(platform);
    {
        Runtime rt;
        Screen::SetSize(Width, Height);  // the size is the runtime's: tell this one
        rt.Scenes().CreateScene("Device");
        StraightToScreen();
        Subscription hook = platform->AttachRenderer(rt);
        Camera* cam = AddCamera();
        auto* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>(LightType::Directional);
        AddQuad({-1, 0, 2}, {1, 0.2f, 0.2f, 1}, ShaderKind::Lit);  // opaque, culled, depth-tested
        AddQuad({0.5f, 0.5f, 1}, {0.2f, 0.4f, 1, 0.5f}, ShaderKind::Unlit, BlendMode::Alpha);  // blended over it
        auto* bubbles = GameObject::Create("Bubbles")->AddComponent<ParticleSystem>();
        bubbles->Main().loop = false;
        bubbles->Main().startSpeed = 0.0f;
        bubbles->Main().startLifetime = 1000.0f;
        bubbles->Emission().rateOverTime = 0;
        bubbles->Emission().bursts = {{0.0f, 30}};
        std::vector<uint8_t> checker(8 * 8 * 4);
        for (size_t i = 0; i < checker.size(); i += 4) checker[i] = checker[i + 1] = checker[i + 3] = 255;
        AddImage({70, 100}, {30, 30}, {1, 1, 1, 0.75f}, UiTexture::FromRgba(8, 8, std::move(checker)));

        Frame(rt, *platform);  // uploads and the particle burst
        const CapturedImage clean = Frame(rt, *platform);
        ASSERT_FALSE(clean.Empty());
        ASSERT_NE(At(clean, 70, 100), (Rgb{0, 0, 0})) << "the UI image is drawn";
        const glm::vec3 lit = cam->WorldToScreenPoint({-1.5f, -0.5f, 2});
        ASSERT_NE(At(clean, static_cast<int>(lit.x), static_cast<int>(lit.y)), (Rgb{0, 0, 0}))
            << "the lit quad is drawn";

        // A different frame in between: the buffer may keep old pixels, and a frame that drew
        // nothing must not pass for the right one.
        cam->SetBackgroundColor({0.3f, 0.5f, 0.4f, 1});
        ASSERT_FALSE(Frame(rt, *platform).rgba == clean.rgba);
        cam->SetBackgroundColor({0, 0, 0, 1});

        ASSERT_TRUE(GlForeignState::Scramble());
        const CapturedImage after = Frame(rt, *platform);
        GlForeignState::Release();
        EXPECT_TRUE(after.rgba == clean.rgba)
            << "foreign state leaked into the frame; centre was " << At(clean, Width / 2, Height / 2).r
            << " and is now " << At(after, Width / 2, Height / 2).r;
        hook.Dispose();
    }
    EXPECT_FALSE(logs.HasContaining("OpenGL error"));
}

TEST(DeviceTest, EveryGpuObjectGoesWithTheRuntimeWhileTheContextLives) {
    auto platform = OpenPlatform();
    ASSERT_TRUE(platform);
    const int before = ObjectsBesidesPrograms();  // the platform's renderer
    {
        Runtime rt;
        Screen::SetSize(Width, Height);  // the size is the runtime's: tell this one
        rt.Scenes().CreateScene("Device");
        StraightToScreen();
        Subscription hook = platform->AttachRenderer(rt);
        AddCamera();
        AddQuad({0, 0, 0}, {1, 1, 1, 1}, ShaderKind::Unlit, BlendMode::Opaque, Texture2D::Caustics(64));
        AddImage({48, 64}, {20, 20}, {1, 1, 1, 1}, UiTexture::FromRgba(1, 1, {255, 255, 255, 255}));
        Frame(rt, *platform);
        // The mesh, its texture, the UI quads, their white texture, the three tiny textures the UI's
        // first frame names texture sides with, and the image.
        EXPECT_EQ(ObjectsBesidesPrograms(), before + 8);
        hook.Dispose();
    }
    EXPECT_EQ(ObjectsBesidesPrograms(), before) << "the runtime's GPU objects were not all released";
}

TEST(DeviceTest, ObjectsOfAClosedContextAreMadeAgainAndNeverDeletedInTheNextOne) {
    TestSupport::LogCapture logs;
    auto first = OpenPlatform();
    ASSERT_TRUE(first);
    Runtime rt;
    Screen::SetSize(Width, Height);  // the size is the runtime's: tell this one
    rt.Scenes().CreateScene("Device");
    StraightToScreen();
    std::optional<Subscription> hook = first->AttachRenderer(rt);
    AddCamera();
    auto tex = Texture2D::Gradient(4, 4, {0, 1, 0, 1}, {0, 1, 0, 1});
    MeshRenderer* old = AddQuad({-1, 0, 0}, {1, 1, 1, 1}, ShaderKind::Unlit, BlendMode::Opaque, tex, 1.5f);
    Frame(rt, *first);  // the mesh and the texture now live in the first context

    hook.reset();
    first.reset();
    auto second = OpenPlatform();
    ASSERT_TRUE(second);
    hook = second->AttachRenderer(rt);
    // Made in the second context, likely with the same names the first one gave out.
    AddQuad({1, 0, 0}, {1, 0, 0, 1}, ShaderKind::Unlit, BlendMode::Opaque, nullptr, 1.5f);
    const int live = ObjectsBesidesPrograms();
    CapturedImage image = Frame(rt, *second);
    const Camera& cam = *Camera::Main();
    auto pixel = [&](const glm::vec3& world) {
        glm::vec3 s = cam.WorldToScreenPoint(world);
        return At(image, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_EQ(pixel({-1, 0, 0}), (Rgb{0, 255, 0})) << "the old mesh and texture are uploaded again";
    EXPECT_EQ(pixel({1, 0, 0}), (Rgb{255, 0, 0}));
    // The old mesh and texture made again, the new mesh and the white texture it samples.
    EXPECT_EQ(ObjectsBesidesPrograms(), live + 4);

    // Dropping objects made again and the stale ones: only objects of this context are deleted.
    Object::Destroy(&old->GetGameObject());
    tex.reset();
    Frame(rt, *second);
    image = Frame(rt, *second);
    EXPECT_EQ(pixel({1, 0, 0}), (Rgb{255, 0, 0})) << "the new context's objects survive";
    EXPECT_EQ(pixel({-1, 0, 0}), (Rgb{0, 0, 0}));
    hook.reset();
    EXPECT_FALSE(logs.HasContaining("OpenGL error"));
}

TEST(DeviceTest, MipLevelsAreBoxFilteredDownToOnePixel) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<uint8_t> rgba;
        std::vector<std::vector<uint8_t>> levels;  // expected, largest first
    };
    auto grey = [](std::initializer_list<int> values) {
        std::vector<uint8_t> out;
        for (int v : values)
            out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v), 255});
        return out;
    };
    const Case cases[] = {
        {"4x2", 4, 2, grey({0, 100, 200, 40, 10, 30, 60, 20}), {grey({35, 80}), grey({58})}},
        {"1x4 halves only the height", 1, 4, grey({0, 10, 100, 200}), {grey({5, 150}), grey({78})}},
        {"3x3 drops the odd row and column", 3, 3, grey({0, 40, 255, 80, 120, 255, 255, 255, 255}), {grey({60})}},
        {"1x1 has no smaller level", 1, 1, grey({7}), {}},
        {"a wrong size gives none", 2, 2, grey({1, 2, 3}), {}},
    };
    for (const Case& c : cases) {
        auto chain = Texture2D::BuildMipChain(c.width, c.height, c.rgba);
        ASSERT_EQ(chain.size(), c.levels.size()) << c.name;
        for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i].rgba, c.levels[i]) << c.name << " level " << i;
    }
    auto chain = Texture2D::BuildMipChain(64, 16, std::vector<uint8_t>(64 * 16 * 4, 9));
    ASSERT_EQ(chain.size(), 6u);
    EXPECT_EQ(chain.back().width, 1);
    EXPECT_EQ(chain.back().height, 1);
    EXPECT_EQ(chain[3].width, 4);
    EXPECT_EQ(chain[3].height, 1);
}

TEST(DeviceTest, AMinifiedTextureSamplesItsMipmapsAsTheAverage) {
    auto platform = OpenPlatform();
    ASSERT_TRUE(platform);
    Runtime rt;
    Screen::SetSize(Width, Height);  // the size is the runtime's: tell this one
    rt.Scenes().CreateScene("Device");
    StraightToScreen();
    Subscription hook = platform->AttachRenderer(rt);
    AddCamera();
    // One-pixel black and white checks: far away, only the mip levels can show their mean grey
    // (a missing level would leave the texture incomplete and sample black).
    auto checker = std::make_shared<Texture2D>(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) checker->SetPixel(x, y, (x + y) % 2 ? glm::vec4(1) : glm::vec4(0, 0, 0, 1));
    AddQuad({0, 0, 0}, {1, 1, 1, 1}, ShaderKind::Unlit, BlendMode::Opaque, checker, 2.0f);
    const CapturedImage image = Frame(rt, *platform);
    const Rgb centre = At(image, Width / 2, Height / 2);
    EXPECT_NEAR(centre.r, 128, 12) << "centre grey " << centre.r;
    EXPECT_EQ(centre.r, centre.g);
    hook.Dispose();
}
