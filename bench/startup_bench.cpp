// From nothing to the first rendered frame of the game scene, headless, as a first run: SDL,
// the GL context and shaders, a fresh save store, the loading scene, the game scene's background
// load and its first frame. Set up as the program does it, but stepped here so the moment the
// game scene has drawn can be seen. Each iteration also runs the bare SDL + GL program
// (bench/bare) in its own process: bare_ms is its first frame, ratio the game's time over it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/app/ProgramOptions.h"
#include "game/content/SceneContent.h"

namespace {

// The bare program's first frame in ms, or a negative value when it cannot run.
double BareFirstFrameMs() {
    std::FILE* out = ::popen(BARE_GL_FIRST_FRAME " --headless 2>/dev/null", "r");
    if (!out) return -1;
    double ms = -1;
    if (std::fscanf(out, "bare first frame: %lf ms", &ms) != 1) ms = -1;
    return ::pclose(out) == 0 ? ms : -1;
}

void BM_StartToFirstGameSceneFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ondelle-startup-bench";
    long long frames = 0;
    double gameMs = 0, bareMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const double bare = BareFirstFrameMs();
        if (bare < 0) {
            state.SkipWithError("the bare SDL + GL program did not run");
            return;
        }
        bareMs += bare;
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        {
            engine::SaveFile saveFile(dir / "save.db");
            engine::Preferences preferences(dir / "prefs.db");
            engine::PlatformOptions options;
            options.headless = true;
            engine::Platform platform;
            if (auto error = platform.Init(options)) {
                state.SkipWithError(error->c_str());
                return;
            }
            engine::AudioSystem audio;
            engine::Runtime rt;
            audio.Start();
            audio.BindTo(rt.ProjectContainer());
            Aquarium::App::ProgramOptions programOptions;
            programOptions.headless = true;
            rt.ProjectContainer().BindInstance<engine::SaveFile>(&saveFile);
            rt.ProjectContainer().BindInstance<engine::Preferences>(&preferences);
            rt.ProjectContainer().BindInstance<const Aquarium::App::ProgramOptions>(&programOptions);
            Aquarium::Content::RegisterScenes(rt.Scenes());
            rt.Scenes().LoadScene(Aquarium::Content::LoadingScenePath);
            engine::Subscription hook = platform.AttachRenderer(rt);
            frames = 0;
            bool inGame = false;
            while (!inGame && frames < 1000) {
                inGame = rt.Scenes().ActiveScene().Path() == Aquarium::Content::GameScenePath;
                platform.PumpEvents(rt);
                rt.Step(1.0f / 60.0f);
                engine::RenderDevice::Current().Finish();
                platform.Present();
                ++frames;
            }
            state.PauseTiming();  // teardown is not part of start-up
            gameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            hook.Dispose();
            rt.Shutdown();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["budget_ms"] = 250;
    state.counters["bare_ms"] = bareMs / static_cast<double>(state.iterations());
    state.counters["ratio"] = bareMs > 0 ? gameMs / bareMs : 0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstGameSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
