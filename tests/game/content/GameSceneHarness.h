#pragma once
// The game as the program runs it, in-process: a temp data folder with the save file and the
// preferences store, an audio system without a device, the program options, a manual clock in a
// fixed time zone, the registered scenes, and the start through the loading scene. Frames advance
// game time and the clock together; taps go through engine::Input as a finger would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/app/ProgramOptions.h"
#include "game/content/SceneContent.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/JellyfishController.h"
#include "game/save/Category.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveWorld.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

namespace GameSceneTesting {

class GameSceneHarness : public TestSupport::SaveWorld {
public:
    static constexpr float Dt = 1.0f / 60.0f;
    static constexpr int ScreenWidth = 540;
    static constexpr int ScreenHeight = 960;

    GameSceneHarness() {
        engine::Random::Seed(20250307);
        engine::Screen::SetSize(ScreenWidth, ScreenHeight);
        clock->SetLocal(engine::DateTime(2025, 3, 7, 12, 0, 0, 0, engine::DateTimeKind::Local));
        audio.BindTo(rt.ProjectContainer());
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&saveFile);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        rt.ProjectContainer().BindInstance<const Aquarium::App::ProgramOptions>(&options);
        Aquarium::Content::RegisterScenes(rt.Scenes());
    }

    /// Owns `count` jellyfish of species 1, all shown; birthdays `ageDays` days ago (id 1 keeps its own).
    static std::function<void(Aquarium::SaveDataManager&)> Owning(int count, int ageDays = 0) {
        return [count, ageDays](Aquarium::SaveDataManager& save) {
            for (int id = 2; id <= count; ++id) {
                save.SavePurchaseProduct(1, Aquarium::Category::Jellyfish);
                engine::DateTime born = engine::Clock::Current().Now().AddSeconds(-86400.0 * ageDays);
                save.SaveJellyfishAge(id, born);
            }
        };
    }

    /// Runs the loading scene until the game scene has run its first frame. `prepare` changes the
    /// save data first (as an earlier session would have left them).
    void StartGame(const std::function<void(Aquarium::SaveDataManager&)>& prepare = {}) {
        if (prepare || dayAlreadyBegun) {
            Aquarium::SaveDataManager* store = Aquarium::SaveDataManager::Instance();
            store->Initialize();
            // The screens' tests start on a day already begun, so no daily bonus dialog covers them.
            if (dayAlreadyBegun) store->SaveResettedDailyBonusDateTime(Aquarium::Domain::DailyBonus::GetTodayInt());
            if (prepare) prepare(*store);
        }
        rt.Scenes().LoadScene(Aquarium::Content::LoadingScenePath);
        for (int i = 0; i < 200 && !InGameScene(); ++i) Frame();
        ASSERT_TRUE(InGameScene()) << "the game scene never replaced the loading scene";
        startTime = rt.GameTime();
        Frame();  // the game scene's Starts
    }

    [[nodiscard]] bool InGameScene() { return rt.Scenes().ActiveScene().Path() == Aquarium::Content::GameScenePath; }
    [[nodiscard]] engine::Scene& Game() { return rt.Scenes().ActiveScene(); }

    void Frame() {
        rt.Step(Dt);
        clock->Advance(Dt);
    }
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds / Dt + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    /// A finger down and up again on the next frame at screen pixel (x, y), origin bottom-left.
    void Tap(float x, float y) {
        engine::Input::NewFrame();
        engine::Input::InjectPointerDown(x, y);
        Frame();
        engine::Input::NewFrame();
        engine::Input::InjectPointerUp(x, y);
        Frame();
        engine::Input::NewFrame();
    }

    /// The first object of this name in the game scene (inactive ones too), or nullptr.
    [[nodiscard]] engine::GameObject* Named(const std::string& name) { return Game().Find(name, true); }
    /// Live objects of this name in every loaded scene.
    [[nodiscard]] int CountNamed(const std::string& name) const {
        int n = 0;
        for (engine::Scene* s : const_cast<engine::Runtime&>(rt).Scenes().LoadedScenes())
            for (engine::GameObject* go : s->Objects())
                if (go->IsAlive() && go->Name() == name) ++n;
        return n;
    }
    /// The jellyfish under the root, in child order, and the shown ones among them.
    [[nodiscard]] std::vector<engine::GameObject*> Jellyfish() {
        std::vector<engine::GameObject*> out;
        if (engine::GameObject* root = Named("JellyfishRoot"))
            for (engine::Transform* t : root->GetTransform().Children()) out.push_back(&t->GetGameObject());
        return out;
    }
    [[nodiscard]] std::vector<engine::GameObject*> ShownJellyfish() {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* j : Jellyfish())
            if (j->ActiveSelf()) out.push_back(j);
        return out;
    }
    [[nodiscard]] glm::vec3 ScreenPoint(const glm::vec3& world) const {
        return engine::Camera::Main()->WorldToScreenPoint(world);
    }

    /// Off: the save's day is left as it is (a first run is a new day and opens the bonus dialog).
    bool dayAlreadyBegun = true;
    Aquarium::App::ProgramOptions options;
    engine::AudioSystem audio;
    engine::Runtime rt;
    engine::ScopedClock clockScope{clock};  // the world's clock, in this runtime
    double startTime = 0.0;
};

}  // namespace GameSceneTesting
