// Per-pixel lighting: each kind of light lights the side facing it and leaves the far side dark,
// and several lights of one kind work together in one pass.
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderFixture.h"

using namespace RenderTesting;

namespace {

struct LightingTest : RenderTest {
    // Position and direction are both set whatever the type, so one call serves all three kinds.
    // Intensity stays 1 unless given. The light is a component of a new object, so tests remove it
    // by destroying that object.
    engine::Light* AddLight(engine::LightType type, const glm::vec3& pos, const glm::vec3& forward,
                            const glm::vec4& color, float intensity = 1.0f) {
        auto* go = engine::GameObject::Create("Light");
        go->GetTransform().SetPosition(pos);
        go->GetTransform().SetRotation(engine::Mathf::LookRotation(forward));
        auto* light = go->AddComponent<engine::Light>(type);
        light->SetColor(color);
        light->SetIntensity(intensity);
        return light;
    }
    // Each call makes its own material, so colouring one mesh cannot change another.
    engine::MeshRenderer* AddLit(std::shared_ptr<engine::Mesh> mesh, const glm::vec4& color,
                                 const glm::vec3& pos = {}) {
        auto mat = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
        mat->SetColor(color);
        auto* go = engine::GameObject::Create("Lit");
        go->GetTransform().SetPosition(pos);
        return go->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    }
    // The casts drop the fraction to get the pixel containing the point. Nothing checks that the
    // point is visible: the result is whatever was drawn there, so callers pick points on the side
    // facing the camera.
    Rgb PixelAt(const engine::Camera& cam, const glm::vec3& world) {
        glm::vec3 s = cam.WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

}  // namespace

TEST_F(LightingTest, ARedSphereIsRedWhereEachKindOfLightFallsAndDarkOnTheFarSide) {
    struct Case {
        const char* name;
        engine::LightType type;
        glm::vec3 position;
    };
    const Case cases[] = {
        {"directional", engine::LightType::Directional, {-3, 0, 0}},
        {"point", engine::LightType::Point, {-3, 0, 0}},
        {"spot", engine::LightType::Spot, {-3, 0, 0}},
    };
    auto* cam = MakeCamera({0, 0, -5});
    // With no ambient light, any brightness on the sphere comes from the light under test.
    engine::RenderSettings::SetAmbientLight({0, 0, 0});
    AddLit(engine::MeshFactory::Sphere(1.0f, 32, 24), {1, 0, 0, 1});
    for (const Case& c : cases) {
        // Every light shines from the left (-X) towards +X.
        engine::Light* light = AddLight(c.type, c.position, {1, 0, 0}, {1, 1, 1, 1}, 1.5f);
        // Range and angle are set for every kind alike. The sphere's nearest point is 2 units from
        // the lamp at x = -3, well inside the range of 10.
        light->SetRange(10.0f);
        light->SetSpotAngle(60.0f);
        Frame();
        // The point (-0.7, 0, -0.7) is 0.99 from the centre, practically on the unit sphere and
        // turned to the camera. Its normal makes a cosine of about 0.71 with the direction to the
        // light; at x = +0.7 the cosine is about -0.71, so no direct light falls there.
        Rgb lit = PixelAt(*cam, {-0.7f, 0, -0.7f});
        Rgb far = PixelAt(*cam, {0.7f, 0, -0.7f});
        EXPECT_GT(lit.r, 120) << c.name << " lit side " << lit;
        // White light on a pure red material must return no green or blue.
        EXPECT_LT(lit.g + lit.b, 10) << c.name << " lit side " << lit;
        EXPECT_LT(far.r, 10) << c.name << " far side " << far;
        EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 0})) << c.name << " background";
        // Must go before the next case, or two lights would add up. It also leaves the scene
        // without lights for the ambient check after the loop.
        engine::Object::DestroyImmediate(&light->GetGameObject());
    }
    // Ambient alone reaches both sides equally.
    engine::RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.5f});
    Frame();
    // Ambient 0.5 times a red of 1 gives 0.5 * 255, about 128, whatever way the surface faces.
    Rgb left = PixelAt(*cam, {-0.7f, 0, -0.7f}), right = PixelAt(*cam, {0.7f, 0, -0.7f});
    EXPECT_TRUE(Near(left, {128, 0, 0}, 3)) << left;
    EXPECT_TRUE(Near(right, {128, 0, 0}, 3)) << right;
}

TEST_F(LightingTest, FourPointAndFourSpotLightsEachLightTheirOwnPatch) {
    auto* cam = MakeCamera({0, 0, -5});
    engine::RenderSettings::SetAmbientLight({0, 0, 0});
    AddLit(engine::MeshFactory::Quad(8, 8, 40, 40), {1, 1, 1, 1});
    const glm::vec4 colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    // Neighbouring spots are at least 2.2 apart. A point light of range 1.2 hanging 0.6 in front
    // of the wall reaches sqrt(1.44 - 0.36), about 1.04, along it, so the patches do not overlap.
    // A 40 degree spot at that distance covers a radius of about 0.5 at most.
    const glm::vec2 spots[4] = {{-1.1f, 1.4f}, {1.1f, 1.4f}, {-1.1f, -1.4f}, {1.1f, -1.4f}};
    for (engine::LightType type : {engine::LightType::Point, engine::LightType::Spot}) {
        std::vector<engine::Light*> lights;
        for (int i = 0; i < 4; ++i) {
            auto* l = AddLight(type, {spots[i], -0.6f}, {0, 0, 1}, colors[i]);
            l->SetRange(type == engine::LightType::Point ? 1.2f : 3.0f);
            l->SetSpotAngle(40.0f);
            lights.push_back(l);
        }
        Frame();
        for (int i = 0; i < 4; ++i) {
            Rgb p = PixelAt(*cam, {spots[i], 0});
            // Only zero or not zero matters here; 255 is never compared with the pixel's
            // brightness. The fourth light is yellow, so its patch must pass in two channels at
            // once.
            Rgb expected{colors[i].r > 0 ? 255 : 0, colors[i].g > 0 ? 255 : 0, colors[i].b > 0 ? 255 : 0};
            // Each channel of the patch is lit only if its own light has it.
            EXPECT_EQ(p.r > 100, expected.r > 0) << static_cast<int>(type) << " light " << i << " " << p;
            EXPECT_EQ(p.g > 100, expected.g > 0) << static_cast<int>(type) << " light " << i << " " << p;
            EXPECT_EQ(p.b > 100, expected.b > 0) << static_cast<int>(type) << " light " << i << " " << p;
        }
        // The middle is about 1.78 from each spot, beyond the reach of either kind of light.
        EXPECT_TRUE(Near(PixelAt(*cam, {0, 0, 0}), {0, 0, 0}, 6)) << "between the patches";
        // Clears the four point lights before the spot lights are made, so the kinds are never
        // mixed in one frame.
        for (auto* l : lights) engine::Object::DestroyImmediate(&l->GetGameObject());
    }
}

TEST_F(LightingTest, TwoDirectionalLightsAndALightThatIsSwitchedOff) {
    auto* cam = MakeCamera({0, 0, -5});
    engine::RenderSettings::SetAmbientLight({0, 0, 0});
    AddLit(engine::MeshFactory::Sphere(1.0f, 32, 24), {1, 1, 1, 1});
    // Both lights sit at the sphere's centre, which must not matter: a directional light counts
    // only by its direction. Opposite directions and separate colours show which light reached
    // which side.
    AddLight(engine::LightType::Directional, {}, {1, 0, 0}, {1, 0, 0, 1});                 // from the left, red
    auto* green = AddLight(engine::LightType::Directional, {}, {-1, 0, 0}, {0, 1, 0, 1});  // from the right
    Frame();
    Rgb left = PixelAt(*cam, {-0.7f, 0, -0.7f}), right = PixelAt(*cam, {0.7f, 0, -0.7f});
    EXPECT_TRUE(left.r > 120 && left.g < 10) << left;
    EXPECT_TRUE(right.g > 120 && right.r < 10) << right;
    // Red comes from the left and ambient is zero, so without green nothing is left to light the
    // right side.
    green->SetEnabled(false);
    Frame();
    EXPECT_LT(PixelAt(*cam, {0.7f, 0, -0.7f}).g, 10);
}
