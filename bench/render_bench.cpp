// Renderer cost on llvmpipe at the game's 540x960: the game's own tank (its camera, lights, first
// backdrop and ten full-grown jellyfish built from the species templates) and a synthetic tank
// (10 lit, alpha-blended bells, a textured backdrop, 200 particles), next to two references of the
// same size: a bare clear-and-present frame and one full-screen alpha-blended textured quad, so
// ratios read straight off the output; plus the time from start-up (window, context, shaders,
// first scene) to the first presented frame. Every frame waits for the GPU so the figure is the
// GPU's work, not just the time to queue it. Counters: draw calls, particles, triangles and mesh
// vertices submitted per frame, and the CPU time of all threads per frame (the rasteriser's
// threads included), which a busy machine distorts less than the wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/Resources.h"
#include "game/content/Backgrounds.h"
#include "game/content/JellyfishTemplates.h"
#include "game/content/TankContent.h"
#include "game/content/TankView.h"
#include "game/domain/Homing.h"
#include "game/domain/JellyfishController.h"

namespace {

using namespace engine;

PlatformOptions FrameOptions(int width = 540, int height = 960) {
    PlatformOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    return o;
}

Camera* AddCamera() {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    return cam;
}

void BuildTank() {
    AddCamera()->SetClearFlags(CameraClearFlags::Skybox);
    auto sky = std::make_shared<Material>(ShaderKind::Sky);
    sky->SetColor({0.02f, 0.05f, 0.15f, 1});
    sky->SetSecondaryColor({0.05f, 0.25f, 0.45f, 1});
    RenderSettings::SetSkybox(sky);

    auto wall = std::make_shared<Material>(ShaderKind::Lit);
    wall->SetMainTexture(Texture2D::Caustics(256, 6, 11));
    wall->SetTextureScale({3, 4.5f});
    auto* back = GameObject::Create("Background");
    back->GetTransform().SetPosition({0, 0, 6});
    back->AddComponent<MeshRenderer>(MeshFactory::Quad(24, 36, 12, 18), wall);

    auto bell = MeshFactory::JellyfishBell(0.5f, 0.45f, 32, 12);
    for (int i = 0; i < 10; ++i) {
        auto body = std::make_shared<Material>(ShaderKind::Lit);
        body->SetColor({0.9f, 0.8f, 1.0f, 0.55f});
        body->SetBlend(BlendMode::Alpha);
        body->SetDoubleSided(true);
        auto* jelly = GameObject::Create("jellyfish");
        jelly->GetTransform().SetPosition({-2.5f + (i % 4) * 1.7f, -3.0f + (i / 4) * 2.6f, (i % 3) * 0.8f});
        jelly->GetTransform().SetLocalScale(glm::vec3(1.2f));
        jelly->AddComponent<MeshRenderer>(bell, body);
    }
    for (int i = 0; i < 4; ++i) {
        auto* l = GameObject::Create("Spot Light");
        l->GetTransform().SetPosition({-3.0f + i * 2.0f, 6, -2});
        l->GetTransform().SetRotation(Mathf::LookRotation(glm::vec3(0, -1, 0.3f)));
        auto* light = l->AddComponent<Light>(LightType::Spot);
        light->SetRange(14);
        light->SetSpotAngle(45);
    }
    for (int i = 0; i < 4; ++i) {
        auto* l = GameObject::Create("Point Light");
        l->GetTransform().SetPosition({-3.0f + i * 2.0f, -1, -2});
        l->AddComponent<Light>(LightType::Point)->SetRange(5);
    }
    auto* bubbles = GameObject::Create("Bubbles");
    bubbles->GetTransform().SetPosition({0, -2, 1});
    auto* ps = bubbles->AddComponent<ParticleSystem>();
    ps->Main().loop = false;
    ps->Main().startSpeed = 0.0f;
    ps->Main().startSize = {0.2f, 0.5f};
    ps->Main().startLifetime = 1000.0f;
    ps->Shape().shape = ParticleShape::Sphere;
    ps->Shape().radius = 4.0f;
    ps->Emission().rateOverTime = 0;
    ps->Emission().bursts = {{0.0f, 200}};
}

// The game's tank: its view, walls and caustics, the first backdrop, and ten full-grown jellyfish
// of the three species spread over the wander region under the tank's jellyfish root (drawn as the
// game draws them), held still so every frame is the same.
void BuildGameTank() {
    engine::Scene& scene = Runtime::Current().Scenes().ActiveScene();
    const Aquarium::Content::TankView view = Aquarium::Content::BuildTankView(scene);
    const Aquarium::Content::TankObjects tank = Aquarium::Content::BuildTank(scene);
    auto backgrounds = Aquarium::Content::BuildBackgrounds(scene, view.sky);
    if (!backgrounds.empty()) backgrounds.front()->SetActive(true);
    Aquarium::Content::RegisterJellyfishTemplates();
    const char* const species[] = {"Jellyfish1", "Jellyfish2", "Jellyfish3"};
    for (int i = 0; i < 10; ++i) {
        auto tpl = Resources::LoadTemplate(std::string("Jellyfish/") + species[i % 3]);
        if (!tpl) continue;
        const glm::vec3 at{-3.5f + (i % 4) * 2.4f, -3.5f + (i / 4) * 3.2f, (i % 3) * 1.5f - 1.5f};
        GameObject* go = tpl->Instantiate(at, Mathf::LookRotation(glm::vec3(0.3f * (i % 3 - 1), 1, 0.2f)),
                                          &tank.jellyfishRoot->GetTransform());
        go->GetTransform().SetLocalScale(glm::vec3(1.0f));
        if (auto* homing = go->GetComponent<Aquarium::Domain::Homing>()) homing->Enable(false);
        if (auto* controller = go->GetComponent<Aquarium::Domain::JellyfishController>()) controller->SetEnabled(false);
    }
}

// The game's tank with one of its parts left out: every renderer on an object of that name (ten
// bells, the caustics, ...). A part's share of the frame is the full tank's row less its.
const char* const TankParts[] = {"Bell",     "Arms",       "Fringe", "Tentacles", "Skyline", "Caustics",
                                 "LightRay", "MarineSnow", "Sand",   "Rocks",     "Corals",  "SeaGrass"};
const char* g_leftOut = nullptr;
void BuildGameTankLeavingOut() {
    BuildGameTank();
    const std::vector<Renderer*> all = Renderer::All();  // a copy: disabling one takes it off the list
    for (Renderer* r : all)
        if (r->GetGameObject().Name().rfind(g_leftOut, 0) == 0) r->SetEnabled(false);
}

// The reference: one textured, alpha-blended quad that covers the whole screen, over a clear.
void BuildFullScreenQuad() {
    Camera* cam = AddCamera();
    auto quad = std::make_shared<Material>(ShaderKind::Unlit);
    quad->SetMainTexture(Texture2D::Caustics(256, 6, 11));
    quad->SetColor({1, 1, 1, 0.5f});
    quad->SetBlend(BlendMode::Alpha);
    auto* go = GameObject::Create("Quad");
    const float distance = 10.0f;
    const float height = 2.0f * distance * std::tan(cam->FieldOfView() * 0.5f * Mathf::Deg2Rad) * 1.05f;
    go->AddComponent<MeshRenderer>(MeshFactory::Quad(height, height, 1, 1), quad);
}

// The post-processing steps, one more each: each one's cost is its row minus the one above.
PostProcessSettings PostStep(int64_t step) {
    PostProcessSettings post;
    post.enabled = step >= 1;
    post.bloomStrength = step >= 2 ? post.bloomStrength : 0.0f;
    post.antiAlias = step >= 3;
    post.msaaSamples = step >= 4 ? 4 : 0;
    return post;
}
// Step 3 is what the game runs: PostProcessSettings as they come.
const char* const PostStepNames[] = {"straight to the screen", "HDR + tone map", "+ bloom",
                                     "+ edge smoothing (the game's defaults)", "+ 4x MSAA"};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// One frame as the game loop runs it: step (which renders), finish, present.
void RunFrames(benchmark::State& state, void (*build)(), const PostProcessSettings& post = {}, int width = 540,
               int height = 960) {
    Runtime rt;
    rt.Scenes().CreateScene("Bench");
    Platform platform;
    if (auto error = platform.Init(FrameOptions(width, height))) {
        state.SkipWithError(error->c_str());
        return;
    }
    Screen::SetSize(width, height);
    Subscription hook = platform.AttachRenderer(rt);
    build();
    RenderSettings::SetPostProcess(post);
    rt.Step(1.0f / 60.0f);  // uploads and the particle burst happen outside the timing
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        rt.Step(1.0f / 60.0f);
        engine::RenderDevice::Current().Finish();
        platform.Present();
    }
    // The rasteriser's threads are not in the CPU column: this is the work of every thread, which
    // other load on the machine stretches far less than the wall time.
    state.counters["all_threads_cpu_ms"] =
        (ProcessCpuMs() - cpuStart) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_calls"] = platform.Renderer().LastStats().drawCalls;
    state.counters["particles"] = platform.Renderer().LastStats().particles;
    state.counters["triangles"] = platform.Renderer().LastStats().triangles;
    state.counters["vertices"] = platform.Renderer().LastStats().vertices;
    state.counters["budget_ms"] = 16.7;
}

void BM_TankFrame(benchmark::State& state) { RunFrames(state, BuildTank); }
BENCHMARK(BM_TankFrame)->Unit(benchmark::kMillisecond);

void BM_GameTankFrame(benchmark::State& state) {
    state.SetLabel(PostStepNames[state.range(0)]);
    RunFrames(state, BuildGameTank, PostStep(state.range(0)));
}
BENCHMARK(BM_GameTankFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_GameTankWithout(benchmark::State& state) {
    g_leftOut = TankParts[state.range(0)];
    state.SetLabel(std::string("without ") + g_leftOut);
    RunFrames(state, BuildGameTankLeavingOut);
}
BENCHMARK(BM_GameTankWithout)
    ->DenseRange(0, static_cast<int64_t>(std::size(TankParts)) - 1)
    ->Unit(benchmark::kMillisecond);

// The game's frame at a phone's and a laptop's window size, beside the reference quad at the
// same size: range(0) x range(1) pixels, the 3D frame drawn at range(2) percent of that, edge
// smoothing on when range(3) is 1. {100, 1} are the engine's defaults, which the game draws with.
void BM_GameTankAtSize(benchmark::State& state) {
    PostProcessSettings post;
    post.renderScale = static_cast<float>(state.range(2)) / 100.0f;
    post.antiAlias = state.range(3) != 0;
    RunFrames(state, BuildGameTank, post, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_GameTankAtSize)
    ->Args({540, 960, 100, 1})
    ->Args({540, 960, 100, 0})
    ->Args({540, 960, 75, 1})
    ->Args({540, 960, 75, 0})
    ->Args({540, 960, 60, 0})
    ->Args({1280, 720, 100, 1})
    ->Args({1280, 720, 100, 0})
    ->Args({1280, 720, 75, 0})
    ->Args({1280, 720, 60, 0})
    ->Unit(benchmark::kMillisecond);
void BM_FullScreenBlendedQuadAtSize(benchmark::State& state) {
    RunFrames(state, BuildFullScreenQuad, PostStep(0), static_cast<int>(state.range(0)),
              static_cast<int>(state.range(1)));
}
BENCHMARK(BM_FullScreenBlendedQuadAtSize)->Args({540, 960})->Args({1280, 720})->Unit(benchmark::kMillisecond);

// The same steps over the reference quad: the passes' own cost, with little else in the frame.
void BM_FullScreenQuadPost(benchmark::State& state) {
    state.SetLabel(PostStepNames[state.range(0)]);
    RunFrames(state, BuildFullScreenQuad, PostStep(state.range(0)));
}
BENCHMARK(BM_FullScreenQuadPost)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// The reference is drawn as a plain frame: no post-processing.
void BM_FullScreenBlendedQuad(benchmark::State& state) { RunFrames(state, BuildFullScreenQuad, PostStep(0)); }
BENCHMARK(BM_FullScreenBlendedQuad)->Unit(benchmark::kMillisecond);

void BM_BareClearAndPresent(benchmark::State& state) {
    RunFrames(
        state, [] { AddCamera(); }, PostStep(0));
}
BENCHMARK(BM_BareClearAndPresent)->Unit(benchmark::kMillisecond);

// From nothing to the first presented tank frame: SDL, window, context, shaders, scene, frame.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto rt = std::make_unique<Runtime>();
        rt->Scenes().CreateScene("Bench");
        auto platform = std::make_unique<Platform>();
        if (auto error = platform->Init(FrameOptions())) {
            state.SkipWithError(error->c_str());
            return;
        }
        Subscription hook = platform->AttachRenderer(*rt);
        BuildTank();
        rt->Step(1.0f / 60.0f);
        engine::RenderDevice::Current().Finish();
        platform->Present();
        state.PauseTiming();  // teardown is not part of start-up
        hook.Dispose();
        rt->Shutdown();
        platform.reset();
        rt.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
