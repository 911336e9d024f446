// One headless frame of the full game scene, game logic only (no GL, no audio device): the
// jellyfish wandering, physics contacts against the walls, the light cycle, the caustics, the
// timers and the touch checks. Measured with the ten jellyfish a full tank shows and with 100
// (ninety more made from the same template), so that the cost per jellyfish shows as the
// difference. The budget is "far below 1% of a 16.7 ms frame".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/app/ProgramOptions.h"
#include "game/content/JellyfishTemplates.h"
#include "game/content/SceneContent.h"
#include "game/domain/JellyfishController.h"
#include "game/save/Category.h"
#include "game/save/SaveDataManager.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;

// The program's set-up in a fresh data folder, a tank of ten grown jellyfish, then `extra` more.
class GameSceneRun {
public:
    explicit GameSceneRun(int extra) : _dir(MakeDir()), _saveFile(_dir / "save.db"), _prefs(_dir / "prefs.db") {
        engine::Log::SetConsoleEnabled(false);
        engine::Random::Seed(7);
        engine::Screen::SetSize(540, 960);
        _clock->SetLocal(engine::DateTime(2025, 3, 7, 12, 0, 0, 0, engine::DateTimeKind::Local));
        _audio.BindTo(_rt.ProjectContainer());
        _rt.ProjectContainer().BindInstance<engine::SaveFile>(&_saveFile);
        _rt.ProjectContainer().BindInstance<engine::Preferences>(&_prefs);
        _rt.ProjectContainer().BindInstance<const Aquarium::App::ProgramOptions>(&_options);
        Aquarium::Content::RegisterScenes(_rt.Scenes());

        Aquarium::SaveDataManager* save = Aquarium::SaveDataManager::Instance();
        save->Initialize();
        for (int id = 2; id <= 10; ++id) {
            save->SavePurchaseProduct(1, Aquarium::Category::Jellyfish);
            save->SaveJellyfishAge(id, engine::Clock::Current().Now().AddDays(-5));
        }
        _rt.Scenes().LoadScene(Aquarium::Content::LoadingScenePath);
        for (int i = 0; i < 200 && _rt.Scenes().ActiveScene().Path() != Aquarium::Content::GameScenePath; ++i) Step();
        Step();  // the game scene's Starts
        AddJellyfish(extra);
        for (int i = 0; i < 120; ++i) Step();  // past the first music cue, everyone swimming
    }
    ~GameSceneRun() {
        _rt.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    void Step() {
        _rt.Step(Dt);
        _clock->Advance(Dt);
    }
    [[nodiscard]] int JellyfishCount() {
        engine::GameObject* root = _rt.Scenes().ActiveScene().Find("JellyfishRoot");
        int n = 0;
        if (root)
            for (engine::Transform* t : root->GetTransform().Children()) n += t->GetGameObject().ActiveSelf() ? 1 : 0;
        return n;
    }

private:
    static std::filesystem::path MakeDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ondelle-scene-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }
    // More of species 1, as the population would make them, under the same root.
    void AddJellyfish(int count) {
        auto jellyfish = engine::Resources::LoadTemplate(Aquarium::Content::JellyfishTemplateFolder + "Jellyfish1");
        engine::GameObject* root = _rt.Scenes().ActiveScene().Find("JellyfishRoot");
        if (!jellyfish || !root) throw std::runtime_error("the game scene has no jellyfish template or root");
        for (int i = 0; i < count; ++i) {
            const glm::vec3 at{static_cast<float>(i % 9) - 4.0f, static_cast<float>((i / 9) % 9) - 4.0f,
                               0.5f * (i % 5)};
            engine::GameObject* j = jellyfish->Instantiate(at, glm::quat(1, 0, 0, 0), &root->GetTransform());
            j->GetTransform().SetLocalScale(glm::vec3(0.66f));
            j->GetComponent<Aquarium::Domain::JellyfishController>()->Initialize(11 + i, 1, 11 + i);
        }
    }

    std::filesystem::path _dir;
    std::shared_ptr<engine::ManualClock> _clock = std::make_shared<engine::ManualClock>();
    engine::SaveFile _saveFile;
    engine::Preferences _prefs;
    Aquarium::App::ProgramOptions _options;
    engine::AudioSystem _audio;
    engine::Runtime _rt;
    engine::ScopedClock _clockScope{_clock};
};

void BM_GameSceneFrame(benchmark::State& state) {
    GameSceneRun run(static_cast<int>(state.range(0)) - 10);
    for (auto _ : state) run.Step();
    state.counters["jellyfish"] = run.JellyfishCount();
    state.counters["budget_us"] = 167;  // 1% of a 60 Hz frame
}
BENCHMARK(BM_GameSceneFrame)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
