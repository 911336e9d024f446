// The least a windowed frame can cost (not part of the game): the engine's window and frame loop
// with one camera that only clears, straight to the screen (no post-processing), paced like the
// game (engine::FramePacer), until it is closed or `seconds` have passed. A yardstick for the
// game's idle cost under the same display server:
//   bare-swap [WIDTHxHEIGHT] [seconds]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

int main(int argc, char** argv) {
    engine::PlatformOptions o;
    o.width = 540;
    o.height = 960;
    o.title = o.programName = "bare-swap";
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &o.width, &o.height) != 2) {
        std::fprintf(stderr, "usage: bare-swap [WIDTHxHEIGHT] [seconds]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 0.0;
    engine::Runtime rt;
    const auto start = std::chrono::steady_clock::now();
    o.beforeStep = [&rt, seconds, start](long long) {
        if (seconds > 0.0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
            rt.RequestQuit();
    };
    rt.Scenes().CreateScene("Bare");
    engine::Platform platform;
    if (auto error = platform.Init(o)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>()->SetClearFlags(engine::CameraClearFlags::SolidColor);
    engine::PostProcessSettings post;
    post.enabled = false;
    engine::RenderSettings::SetPostProcess(post);
    return platform.Run(rt);
}
