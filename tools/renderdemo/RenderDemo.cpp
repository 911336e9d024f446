// A look at the renderer: a small tank (sky, caustics backdrop, lit translucent jellyfish with
// tentacles, coloured spot and point lights, rising bubbles) rendered headless to a PNG.
//   render_demo OUT.png [frames]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace {

using namespace engine;

// Needs a scene to exist already, since GameObject::Create is handed none. The raw pointers it
// returns are used only to configure the objects; nothing here keeps or deletes them.
void BuildTank() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    // The tank's contents sit between z = -2 and z = 6, so the camera has to stay well on the
    // negative side to have them all in front of it.
    camGo->GetTransform().SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::Skybox);

    auto sky = std::make_shared<Material>(ShaderKind::Sky);
    sky->SetColor({0.02f, 0.05f, 0.15f, 1});
    sky->SetSecondaryColor({0.05f, 0.25f, 0.45f, 1});
    RenderSettings::SetSkybox(sky);
    RenderSettings::SetAmbientLight({0.15f, 0.2f, 0.3f});

    // Backdrop: a gradient wall with scrolling caustics laid over it additively.
    auto wall = std::make_shared<Material>(ShaderKind::Lit);
    wall->SetMainTexture(Texture2D::Gradient(4, 64, {0.05f, 0.2f, 0.35f, 1}, {0.2f, 0.55f, 0.8f, 1}));
    auto* back = GameObject::Create("Background");
    back->GetTransform().SetPosition({0, 0, 6});
    back->AddComponent<MeshRenderer>(MeshFactory::Quad(24, 36), wall);
    auto caustics = std::make_shared<Material>(ShaderKind::Unlit);
    caustics->SetMainTexture(Texture2D::Caustics(256, 6, 11));
    caustics->SetBlend(BlendMode::Additive);
    caustics->SetColor({0.6f, 0.8f, 1.0f, 0.5f});
    // Repeats are in proportion to the 24 by 36 quad: 24 / 3 and 36 / 4.5 both give 8 units, so
    // the pattern tiles in squares without stretching.
    caustics->SetTextureScale({3, 4.5f});
    caustics->SetTextureOffset({0.3f, 0.1f});
    auto* overlay = GameObject::Create("Caustics");
    // Sits 0.1 nearer the camera than the wall at z = 6; at equal depth the two quads would fight
    // for the same pixels.
    overlay->GetTransform().SetPosition({0, 0, 5.9f});
    overlay->AddComponent<MeshRenderer>(MeshFactory::Quad(24, 36), caustics);

    // Jellyfish: translucent bells with a ring of tentacles.
    auto bell = MeshFactory::JellyfishBell(0.5f, 0.45f, 32, 12);
    // Both meshes are built once and shared by all ten jellyfish, so editing either changes every
    // one.
    auto tentacle = MeshFactory::Tentacle(1.2f, 0.06f, 12);
    for (int i = 0; i < 10; ++i) {
        // One material per jellyfish, shared by its bell and six tentacles, so a single animal can
        // be recoloured without touching the others.
        auto body = std::make_shared<Material>(ShaderKind::Lit);
        body->SetColor({0.9f, 0.8f, 1.0f, 0.55f});
        body->SetEmission({0.05f, 0.04f, 0.08f});
        body->SetSpecular(0.6f);
        body->SetBlend(BlendMode::Alpha);
        body->SetDoubleSided(true);
        auto* jelly = GameObject::Create("jellyfish" + std::to_string(i + 1));
        // Four to a row, using integer division for the row. For i = 5: column 1, row 1, so x =
        // -0.8, y = -3.0 + 2.6 + 0.4 = 0, z = 1.6.
        jelly->GetTransform().SetPosition(
            {-2.5f + (i % 4) * 1.7f, -3.0f + (i / 4) * 2.6f + (i % 2) * 0.4f, (i % 3) * 0.8f});
        // The remainders scatter the tilt repeatably, without a random source: i = 5 gives 185 %
        // 30 - 15 = -10 degrees about x and 115 % 20 - 10 = 5 about z.
        jelly->GetTransform().SetRotation(Mathf::Euler({(i * 37) % 30 - 15.0f, i * 40.0f, (i * 23) % 20 - 10.0f}));
        jelly->GetTransform().SetLocalScale(glm::vec3(0.6f + 0.04f * i));
        jelly->AddComponent<MeshRenderer>(bell, body);
        for (int k = 0; k < 6; ++k) {
            // Parented to the bell, so the local offsets below follow its position, tilt and
            // scale.
            auto* t = GameObject::Create("tentacle", &jelly->GetTransform());
            float a = k * 60.0f * Mathf::Deg2Rad;
            t->GetTransform().SetLocalPosition({0.3f * std::cos(a), 0.02f, 0.3f * std::sin(a)});
            // The yaw is negated because the ring angle runs from x towards z, while a positive
            // turn about y runs the other way. This keeps each tentacle's local x axis pointing
            // outwards.
            t->GetTransform().SetLocalRotation(Mathf::Euler({0, -k * 60.0f, 0}));
            t->AddComponent<MeshRenderer>(tentacle, body);
        }
    }

    // Lights: coloured spots from above, two point lights, a dim directional fill.
    const glm::vec4 spotColors[4] = {{1, 0.3f, 0.3f, 1}, {0.3f, 1, 1, 1}, {0.4f, 0.4f, 1, 1}, {1, 0.92f, 0.02f, 1}};
    // The bound must match the size of spotColors, which i indexes.
    for (int i = 0; i < 4; ++i) {
        auto* l = GameObject::Create("Spot Light");
        l->GetTransform().SetPosition({-3.0f + i * 2.0f, 6, -2});
        l->GetTransform().SetRotation(Mathf::LookRotation(glm::vec3(0, -1, 0.3f)));
        auto* light = l->AddComponent<Light>(LightType::Spot);
        light->SetColor(spotColors[i]);
        light->SetIntensity(1.2f);
        light->SetRange(14);
        light->SetSpotAngle(45);
    }
    for (int i = 0; i < 2; ++i) {
        auto* l = GameObject::Create("Point Light");
        l->GetTransform().SetPosition({i == 0 ? -3.0f : 3.0f, -1, -2});
        auto* light = l->AddComponent<Light>(LightType::Point);
        light->SetColor(i == 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
        light->SetRange(5);
    }
    auto* sun = GameObject::Create("Directional Light");
    sun->GetTransform().SetRotation(Mathf::LookRotation(glm::vec3(0.3f, -1, 0.5f)));
    sun->AddComponent<Light>(LightType::Directional)->SetIntensity(0.4f);

    auto* bubbles = GameObject::Create("Bubbles");
    bubbles->GetTransform().SetPosition({0, -6, 1});
    // Points the emitter's forward axis straight up.
    bubbles->GetTransform().SetRotation(Mathf::LookRotation(glm::vec3(0, 1, 0)));
    auto* ps = bubbles->AddComponent<ParticleSystem>();
    ps->Main().startSpeed = {1.0f, 2.0f};
    ps->Main().startSize = {0.1f, 0.3f};
    // At speeds of 1 to 2 a bubble travels 6 to 12 units in its life, enough to climb from y = -6
    // to the middle of the tank or beyond.
    ps->Main().startLifetime = 6.0f;
    ps->Main().startColor = {0.7f, 0.9f, 1.0f, 0.8f};
    ps->Shape().angle = 20;
    ps->Shape().radius = 2;
    ps->Emission().rateOverTime = 40;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_demo OUT.png [frames]\n");
        return 2;
    }
    engine::PlatformOptions options;
    options.headless = true;
    options.frameLimit = argc > 2 ? std::atoll(argv[2]) : 120;
    // The default 120 frames at this step cover two simulated seconds, so the frame count decides
    // how far the bubbles have risen in the picture.
    options.fixedDeltaTime = 1.0f / 60.0f;
    options.screenshotPath = argv[1];
    // Declared before platform, so it is destroyed after it.
    engine::Runtime rt;
    rt.Scenes().CreateScene("Demo");
    engine::Platform platform;
    // A non-empty result is the error text. Failure exits with 1, distinct from 2 for bad usage,
    // before any of the tank is built.
    if (auto error = platform.Init(options)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    BuildTank();
    return platform.Run(rt);
}
