/*
 * Builds a small but working game around a seeded random generator and a clock that moves only
 * when told to, so that tank tests repeat exactly. The constructor prepares saved data, templates,
 * a scene and its bindings; a test then calls BuildPopulation when it needs jellyfish, and moves
 * time on with Frame, Run or InputFrame. The clock and the two storage files come from the
 * SaveWorld base, which is constructed before the members here that use them. Objects in the scene
 * are reached through plain pointers that the fixture does not delete.
 */
#pragma once
// A running tank without its scene content: a save store on a temp dir, a manual clock in a fixed
// time zone, a catalogue with the three species, test jellyfish templates (controller, homing, a
// recording animator), the thirteen start markers, and the population components wired together.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/domain/CreatureChanger.h"
#include "game/domain/Homing.h"
#include "game/domain/IAnimationController.h"
#include "game/domain/JellyfishController.h"
#include "game/domain/JellyfishDisplayController.h"
#include "game/domain/JellyfishScaleCalculator.h"
#include "game/domain/PointOverUIChecker.h"
#include "game/domain/ShopData.h"
#include "game/domain/ShopModel.h"
#include "game/domain/TapController.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveWorld.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

namespace TankTest {

/// Notes every cross-fade it is asked for.
class RecordingAnimator : public engine::Component, public Aquarium::Domain::IAnimationController {
public:
    struct Fade {
        std::string state;
        float transition;
        int layer;
        float offset;
    };
    void CrossFade(std::string_view stateName, float transitionDuration, int layer,
                   float normalizedTimeOffset) override {
        // The name arrives as a view, so it is copied into a string that stays valid after the
        // caller's text is gone.
        fades.push_back({std::string(stateName), transitionDuration, layer, normalizedTimeOffset});
    }
    std::vector<Fade> fades;
};

class TankFixture : public testing::Test, public TestSupport::SaveWorld {
protected:
    // Noon is the default, which leaves twelve hours to the date change on either side.
    static engine::DateTime Local(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
        return engine::DateTime(y, mo, d, h, mi, s, 0, engine::DateTimeKind::Local);
    }
    static constexpr const char* MarkerTemplate = "Tests/TargetMarker";
    static constexpr const char* TapEffectTemplate = "Tests/TapEffect";
    static constexpr const char* JellyTapEffectTemplate = "Tests/JellyTapEffect";

    TankFixture() {
        // A fixed seed gives the same sequence of random draws in each test.
        engine::Random::Seed(20250307);
        engine::Screen::SetSize(540, 960);
        // Set before the save data is initialised, so any time read during that step is the fixed
        // date and not an arbitrary one.
        clock->SetLocal(Local(2025, 3, 7));
        // Both files are bound before the manager is requested and initialised, so they can be
        // resolved from the container by then.
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&saveFile);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        save = Aquarium::SaveDataManager::Instance();
        save->Initialize();
        RegisterTemplates();

        // The shop catalogue is an installer; bind it and the shared objects before the scene wakes.
        scene = &rt.Scenes().CreateScene("Aquarium/Scenes/Game");
        shop = scene->CreateGameObject("ShopData")->AddComponent<Aquarium::Data::ShopData>();
        // The names have to match the templates in RegisterTemplates, which are registered with
        // "Jellyfish/" in front: TestJelly8 here is Jellyfish/TestJelly8 there. A new species
        // needs an entry in both places.
        shop->SetData({Species(1, "TestJelly1"), Species(8, "TestJelly8"), Species(9, "TestJelly9")});
        engine::Container& c = scene->GetContainer();
        shop->InstallBindings(c);
        c.BindSingle<Aquarium::Data::ShopModel>();
        c.BindSingle<Aquarium::Domain::PointOverUIChecker>();
        c.BindSingle<Aquarium::Domain::JellyfishScaleCalculator>();
    }

    // Sets only the id, category and prefab name; the other fields keep the defaults of ShopParam.
    static Aquarium::Data::ShopParam Species(int id, std::string prefab) {
        Aquarium::Data::ShopParam p;
        p.productId = id;
        p.categoryId = Aquarium::Category::Jellyfish;
        p.prefabFileName = std::move(prefab);
        return p;
    }

    static void RegisterTemplates() {
        using engine::GameObject;
        using engine::Transform;
        engine::Resources::RegisterTemplate(
            MarkerTemplate, [](Transform* parent) { return GameObject::Create("TargetMarker", parent); });
        for (const char* name : {"TestJelly1", "TestJelly8", "TestJelly9"}) {
            // The body runs when a jellyfish is created, not at registration. The animator and
            // homing are added ahead of the controller, so they are already on the object when the
            // controller arrives.
            engine::Resources::RegisterTemplate(std::string("Jellyfish/") + name, [](Transform* parent) {
                GameObject* go = GameObject::Create("Jelly", parent);
                go->AddComponent<RecordingAnimator>();
                go->AddComponent<Aquarium::Domain::Homing>();
                // Looked up by name on each creation, which works because the marker template is
                // registered at the top of this function.
                go->AddComponent<Aquarium::Domain::JellyfishController>()->targetMarkerTemplate =
                    engine::Resources::LoadTemplate(MarkerTemplate);
                return go;
            });
        }
        engine::Resources::RegisterTemplate(TapEffectTemplate,
                                            [](Transform* parent) { return GameObject::Create("TapEffect", parent); });
        engine::Resources::RegisterTemplate(
            JellyTapEffectTemplate, [](Transform* parent) { return GameObject::Create("JellyTapEffect", parent); });
    }

    /// The jellyfish root, the thirteen markers (marker n at (10 n, 0, 0), so its number is a tenth of its x) and
    /// the population components, wired as the scene content wires them.
    void BuildPopulation() {
        root = engine::GameObject::Create("JellyfishRoot");
        markers = engine::GameObject::Create("InitialPositions");
        for (int n = 1; n <= 13; ++n) {
            // The number in the name follows the child order, so InitialPosition1 is the first
            // child, at x = 10, and InitialPosition13 the last, at x = 130.
            auto* m = engine::GameObject::Create("InitialPosition" + std::to_string(n), &markers->GetTransform());
            m->GetTransform().SetPosition({10.0f * n, 0.0f, 0.0f});
        }
        auto* go = engine::GameObject::Create("CreatureChanger");
        tap = go->AddComponent<Aquarium::Domain::TapController>();
        tap->tapEffect = engine::Resources::LoadTemplate(TapEffectTemplate);
        display = go->AddComponent<Aquarium::Domain::JellyfishDisplayController>();
        display->SetJellyfishRoot(root);
        // Added last because it is handed the tap and display components created just above. The
        // display and the changer must share the same root, which is also the one Jellyfish()
        // lists.
        changer = go->AddComponent<Aquarium::Domain::CreatureChanger>();
        changer->SetJellyfishRoot(root);
        changer->SetInitialPositions(markers);
        changer->SetTapController(tap);
        changer->SetJellyfishDisplayController(display);
        changer->tapEffect = engine::Resources::LoadTemplate(JellyTapEffectTemplate);
    }

    /// The jellyfish under the root, in child order.
    std::vector<engine::GameObject*> Jellyfish() const {
        // Needs BuildPopulation to have run, since root is null until then.
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : root->GetTransform().Children()) out.push_back(&t->GetGameObject());
        return out;
    }
    // Searches the whole scene and keeps duplicates, so the size of the result tells how many
    // copies of an effect or marker exist. No match gives an empty vector.
    std::vector<engine::GameObject*> ObjectsNamed(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* go : scene->Objects())
            if (go->Name() == name) out.push_back(go);
        return out;
    }

    void Frame(float dt = 0.02f) {
        // The clock moves first, so code that reads the time during the step sees the end of this
        // frame. Both take the same dt, which keeps clock time and frame time in agreement.
        clock->Advance(dt);
        rt.Step(dt);
    }
    void Run(double seconds, float dt = 0.02f) {
        // Adding 0.5 rounds to the nearest frame count. With 1 second and dt = 0.1f the quotient
        // is about 9.9999999, because 0.1f is slightly above 0.1; plain truncation would run 9
        // frames instead of 10.
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) Frame(dt);
    }
    /// One frame with fresh input state; `inject` feeds the frame's events.
    template <class F>
    void InputFrame(F&& inject, float dt = 0.02f) {
        // The order matters: the old input state is cleared, the events are fed in, and only then
        // does the frame run and see them.
        engine::Input::NewFrame();
        inject();
        Frame(dt);
    }

    // Declared before clockScope, so the runtime exists when the clock is installed in it and is
    // destroyed after the clock has been removed.
    engine::Runtime rt;
    engine::ScopedClock clockScope{clock};  // the world's clock, in this runtime
    Aquarium::SaveDataManager* save = nullptr;
    engine::Scene* scene = nullptr;
    Aquarium::Data::ShopData* shop = nullptr;

    // These five stay null until BuildPopulation fills them.
    engine::GameObject* root = nullptr;
    engine::GameObject* markers = nullptr;
    Aquarium::Domain::TapController* tap = nullptr;
    Aquarium::Domain::JellyfishDisplayController* display = nullptr;
    Aquarium::Domain::CreatureChanger* changer = nullptr;
};

}  // namespace TankTest
