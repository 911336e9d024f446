// The game screen's cost on llvmpipe at 540x960, every frame rendered and waited for: the full
// game scene with the UI canvas off (the tank alone), with the header and the footer up, and with
// the store open over the tank with all its rows; and opening the store (building every row) in
// one frame. The screen may add at most 25 % to the tank-alone frame: the interleaved runs give
// the ratio directly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Button.h"
#include "game/app/ProgramOptions.h"
#include "game/content/SceneContent.h"
#include "game/presentation/StorePresenter.h"
#include "game/save/Category.h"
#include "game/save/SaveDataManager.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;

enum class Look { TankAlone, HeaderAndFooter, StoreOpen };

// The program's set-up in a fresh data folder with a rendering platform, in the game scene with
// ten jellyfish and enough diamonds that every store row is live.
class ScreenRun {
public:
    ScreenRun() : _dir(MakeDir()), _saveFile(_dir / "save.db"), _prefs(_dir / "prefs.db") {
        engine::Log::SetConsoleEnabled(false);
        engine::Random::Seed(7);
        engine::PlatformOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        if (auto error = _platform.Init(o)) {
            _error = *error;
            return;
        }
        _hook = _platform.AttachRenderer(_rt);
        _clock->SetLocal(engine::DateTime(2025, 3, 7, 12, 0, 0, 0, engine::DateTimeKind::Local));
        _audio.BindTo(_rt.ProjectContainer());
        _rt.ProjectContainer().BindInstance<engine::SaveFile>(&_saveFile);
        _rt.ProjectContainer().BindInstance<engine::Preferences>(&_prefs);
        _rt.ProjectContainer().BindInstance<const Aquarium::App::ProgramOptions>(&_options);
        Aquarium::Content::RegisterScenes(_rt.Scenes());

        Aquarium::SaveDataManager* save = Aquarium::SaveDataManager::Instance();
        save->Initialize();
        save->SaveMoney(5000);
        for (int id = 2; id <= 10; ++id) {
            save->SavePurchaseProduct(1, Aquarium::Category::Jellyfish);
            save->SaveJellyfishAge(id, engine::Clock::Current().Now().AddDays(-5));
        }
        _rt.Scenes().LoadScene(Aquarium::Content::LoadingScenePath);
        for (int i = 0; i < 200 && _rt.Scenes().ActiveScene().Path() != Aquarium::Content::GameScenePath; ++i) Step();
        for (int i = 0; i < 60; ++i) Step();
    }
    ~ScreenRun() {
        _hook.Dispose();
        _rt.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    [[nodiscard]] const std::string& Error() const { return _error; }

    void Step() {
        _rt.Step(Dt);
        _clock->Advance(Dt);
        engine::RenderDevice::Current().Finish();
        _platform.Present();
    }
    engine::GameObject* Find(const char* name) { return _rt.Scenes().ActiveScene().Find(name, true); }
    void Click(const char* name) {
        engine::GameObject* go = Find(name);
        if (auto* button = go ? go->GetComponent<engine::Button>() : nullptr) button->Click();
        Step();
    }
    Aquarium::Presentation::StorePresenter* Store() {
        engine::GameObject* go = Find("StoreScreen");
        return go ? go->GetComponent<Aquarium::Presentation::StorePresenter>() : nullptr;
    }
    int StoreRows() {
        engine::GameObject* content = Find("Content");
        int n = 0;
        if (content)
            for (engine::Transform* t : content->GetTransform().Children()) n += t->GetGameObject().ActiveSelf();
        return n;
    }

    /// The UI canvas on or off; what was open under it stays open.
    void SetScreen(bool on) {
        if (engine::GameObject* canvas = Find("Canvas")) canvas->SetActive(on);
    }
    /// Seconds for `frames` frames.
    double Time(int frames) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) Step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void Show(Look look) {
        if (engine::GameObject* canvas = Find("Canvas")) canvas->SetActive(look != Look::TankAlone);
        if (look == Look::TankAlone) return;
        Click("MenuButton");  // header and footer up
        if (look == Look::StoreOpen) Click("ShopButton");
        for (int i = 0; i < 30; ++i) Step();  // past the opening fades
    }

private:
    static std::filesystem::path MakeDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ondelle-screen-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    std::filesystem::path _dir;
    std::shared_ptr<engine::ManualClock> _clock = std::make_shared<engine::ManualClock>();
    engine::SaveFile _saveFile;
    engine::Preferences _prefs;
    Aquarium::App::ProgramOptions _options;
    engine::AudioSystem _audio;
    engine::Platform _platform;
    engine::Runtime _rt;
    engine::ScopedClock _clockScope{_clock};
    engine::Subscription _hook;
    std::string _error;
};

void Frames(benchmark::State& state, Look look) {
    ScreenRun run;
    if (!run.Error().empty()) {
        state.SkipWithError(run.Error().c_str());
        return;
    }
    run.Show(look);
    for (auto _ : state) run.Step();
    state.counters["store_rows"] = look == Look::StoreOpen ? run.StoreRows() : 0;
}

void BM_TankAloneFrame(benchmark::State& state) { Frames(state, Look::TankAlone); }
BENCHMARK(BM_TankAloneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TankWithHeaderAndFooterFrame(benchmark::State& state) { Frames(state, Look::HeaderAndFooter); }
BENCHMARK(BM_TankWithHeaderAndFooterFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TankWithStoreOpenFrame(benchmark::State& state) { Frames(state, Look::StoreOpen); }
BENCHMARK(BM_TankWithStoreOpenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The machine is shared, so a load change between two benchmarks can hide or fake a 25 % step.
// Here blocks of tank-alone frames and of frames with the screen up alternate in one run (after a
// few unmeasured frames at each switch, which re-enables the screen), and the ratio of the two
// means is the figure: "screen_over_tank" must stay at or below 1.25.
void Interleaved(benchmark::State& state, Look look) {
    ScreenRun run;
    if (!run.Error().empty()) {
        state.SkipWithError(run.Error().c_str());
        return;
    }
    run.Show(look);
    constexpr int Block = 15, Settle = 10;
    double tank = 0.0, screen = 0.0;
    int blocks = 0;
    for (auto _ : state) {
        run.SetScreen(false);
        run.Time(Settle);
        tank += run.Time(Block);
        run.SetScreen(true);
        run.Time(Settle);
        screen += run.Time(Block);
        ++blocks;
    }
    const double frames = static_cast<double>(blocks) * Block;
    state.counters["tank_ms"] = 1000.0 * tank / frames;
    state.counters["screen_ms"] = 1000.0 * screen / frames;
    state.counters["screen_over_tank"] = screen / tank;
    state.counters["store_rows"] = look == Look::StoreOpen ? run.StoreRows() : 0;
}

void BM_HeaderAndFooterOverTank(benchmark::State& state) { Interleaved(state, Look::HeaderAndFooter); }
BENCHMARK(BM_HeaderAndFooterOverTank)->Unit(benchmark::kMillisecond)->Iterations(12);

void BM_StoreOverTank(benchmark::State& state) { Interleaved(state, Look::StoreOpen); }
BENCHMARK(BM_StoreOverTank)->Unit(benchmark::kMillisecond)->Iterations(12);

// The frame in which the store opens: Show() builds every row, then the frame renders them.
void BM_OpenStoreFrame(benchmark::State& state) {
    ScreenRun run;
    if (!run.Error().empty()) {
        state.SkipWithError(run.Error().c_str());
        return;
    }
    run.Show(Look::HeaderAndFooter);
    auto* store = run.Store();
    if (!store) {
        state.SkipWithError("the game scene has no store");
        return;
    }
    for (auto _ : state) {
        store->Show();
        run.Step();
        state.PauseTiming();
        store->Hide();
        run.Step();
        state.ResumeTiming();
    }
    state.counters["store_rows"] = run.StoreRows();
    state.counters["budget_ms"] = 100;  // a tap answered within a tenth of a second
}
BENCHMARK(BM_OpenStoreFrame)->Unit(benchmark::kMillisecond);

}  // namespace
