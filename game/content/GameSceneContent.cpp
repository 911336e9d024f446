// The game scene: the aquarium. Built over several frames so the loading bar moves: the scene's
// context (catalogue, installer, templates), the view and lights, the tank, the backgrounds, the
// UI root and the single-instance components, and last the components that run the aquarium,
// wired to what the earlier steps made.
//
// Bindings of the scene's own (after the installers): the save store's single instance and the
// scene's one instance of every component that others take by injection.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/render/ProgramWarmer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/app/ProgramOptions.h"
#include "game/content/AdContent.h"
#include "game/content/Backgrounds.h"
#include "game/content/DialogTemplate.h"
#include "game/content/EffectTemplates.h"
#include "game/content/GameScreenContent.h"
#include "game/content/JellyfishArrival.h"
#include "game/content/JellyfishTemplates.h"
#include "game/content/OutreachContent.h"
#include "game/content/SceneContent.h"
#include "game/content/SoundContent.h"
#include "game/content/TankContent.h"
#include "game/content/TankView.h"
#include "game/content/TapFeedback.h"
#include "game/content/TreasureBoxTemplate.h"
#include "game/debug/DebugHelperComponent.h"
#include "game/debug/DebugInstaller.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/BackgroundController.h"
#include "game/domain/Creature.h"
#include "game/domain/CreatureChanger.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/FeedSpawner.h"
#include "game/domain/JellyfishDisplayController.h"
#include "game/domain/ShopCatalogueLoader.h"
#include "game/domain/ShopData.h"
#include "game/domain/SkyboxChanger.h"
#include "game/domain/TapController.h"
#include "game/domain/TouchManager.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "game/framework/Localize.h"
#include "game/framework/SoundManager.h"
#include "game/presentation/AquariumInstaller.h"
#include "game/presentation/DialogPresenter.h"
#include "game/presentation/GameScene.h"
#include "game/util/NotPlayingGameTime.h"

namespace Aquarium::Content {
namespace {

// What one step hands to the next.
struct GameSceneParts {
    TankView view;
    TankObjects tank;
    std::vector<engine::GameObject*> backgrounds;
    engine::GameObject* treasureBoxDialog = nullptr;
    engine::GameObject* canvas = nullptr;
    Framework::Localize* localize = nullptr;
    Framework::SoundManager* sound = nullptr;
    Presentation::AquariumInstaller* installer = nullptr;
};

// The text table, in the language that --lang names or else the system's.
Framework::Localize* AddLocalize(engine::Scene& scene) {
    auto* localize = scene.CreateGameObject("Localize")->AddComponent<Framework::Localize>();
    localize->localizeDataMaster = Framework::LocalizeDataMaster::LoadDefault();
    auto* options = engine::Runtime::Current().ProjectContainer().TryResolve<const App::ProgramOptions>();
    if (options && options->lang) {
        std::string name = Framework::Localize::LanguageNameFromOption(*options->lang);
        localize->SetSystemLanguageSource([name] { return name; });
    }
    return localize;
}

template <class T>
T* AddObjectWith(engine::Scene& scene, const char* name) {
    return scene.CreateGameObject(name)->AddComponent<T>();
}

void BuildContext(engine::Scene& scene, GameSceneParts& parts) {
    RegisterJellyfishTemplates();
    RegisterEffectTemplates();
    engine::GameObject* context = scene.CreateGameObject("SceneContext");
    context->AddComponent<Data::ShopData>()->SetData(Data::ShopCatalogueLoader::LoadDefault(GameSceneBackgroundCount));
    parts.installer = context->AddComponent<Presentation::AquariumInstaller>();
    context->AddComponent<Debug::DebugInstaller>();
    context->AddComponent<engine::ProgramWarmer>();  // what the first tank frame did not draw follows it
    parts.localize = AddLocalize(scene);
}

// The UI root (the event system's touch-over-UI test needs it), the objects later screens hang
// from, and the components of which the game keeps one instance.
void BuildUiAndSingletons(engine::Scene& scene, GameSceneParts& parts) {
    engine::GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    parts.canvas = canvas;
    engine::GameObject* dialogHost = scene.CreateGameObject("DialogPresenter", &canvas->GetTransform());
    dialogHost->AddComponent<Presentation::DialogPresenter>();
    parts.installer->SetDialogPresenter(dialogHost);
    RegisterDialogTemplate(parts.localize);
    // Every treasure box opens this object; the advert content fills it with the dialog.
    parts.treasureBoxDialog = scene.CreateGameObject("TreasureBoxDialog", &canvas->GetTransform());
    parts.treasureBoxDialog->SetActive(false);

    AddObjectWith<Domain::TouchManager>(scene, "TouchManager");
    AddObjectWith<Framework::NotPlayingGameTime>(scene, "NotPlayingGameTime");
    parts.sound = BuildSoundManager(scene);
    // The tank's condition and hunger; the header reads them.
    AddObjectWith<Domain::Creature>(scene, "Creature");
}

void BuildAquarium(engine::Scene& scene, GameSceneParts& parts) {
    auto* tap = AddObjectWith<Domain::TapController>(scene, "TapController");
    tap->SetMainCamera(parts.view.camera);
    tap->tapEffect = engine::Resources::LoadTemplate(TapEffectTemplatePath);
    AddObjectWith<TapFeedback>(scene, "TapFeedback")->Wire(tap, parts.sound, parts.canvas);

    engine::GameObject* population = scene.CreateGameObject("CreatureChanger");
    auto* display = population->AddComponent<Domain::JellyfishDisplayController>();
    display->SetJellyfishRoot(parts.tank.jellyfishRoot);
    auto* creatures = population->AddComponent<Domain::CreatureChanger>();
    creatures->SetJellyfishRoot(parts.tank.jellyfishRoot);
    creatures->SetInitialPositions(parts.tank.initialPositions);
    creatures->SetTapController(tap);
    creatures->SetJellyfishDisplayController(display);
    creatures->tapEffect = engine::Resources::LoadTemplate(JellyfishTapEffectTemplatePath);
    population->AddComponent<JellyfishArrival>()->root = parts.tank.jellyfishRoot;

    AddObjectWith<Domain::FeedSpawner>(scene, "FeedSpawner")->feedPrefab =
        engine::Resources::LoadTemplate(FeedTemplatePath);
    AddObjectWith<Domain::TreasureBoxSpawner>(scene, "TreasureBoxSpawner")->treasureBoxPrefab =
        MakeTreasureBoxTemplate(parts.treasureBoxDialog);

    auto* lights = AddObjectWith<Domain::BackgroundController>(scene, "BackgroundController");
    lights->SetSpotLights(parts.view.spotLights);
    lights->SetPointLights(parts.view.pointLights);
    auto* backgrounds = AddObjectWith<Domain::BackgroundChanger>(scene, "BackgroundChanger");
    backgrounds->SetBackgrounds(parts.backgrounds);
    AddObjectWith<Domain::SkyboxChanger>(scene, "SkyboxChanger")->_skybox = parts.view.sky;
    auto* dailyBonus = AddObjectWith<Domain::DailyBonus>(scene, "DailyBonus");
    AddObjectWith<Debug::DebugHelperComponent>(scene, "DebugHelperComponent");

    auto* bootstrap = AddObjectWith<Presentation::GameScene>(scene, "GameScene");
    bootstrap->SetCreatureChanger(creatures);
    bootstrap->SetBackgroundChanger(backgrounds);
    bootstrap->SetDailyBonus(dailyBonus);

    BuildGameScreen(scene, GameScreenParts{parts.canvas, parts.localize, creatures, backgrounds, display});
    BuildAdverts(scene, parts.canvas);
    BuildOutreach(scene, parts.canvas, parts.localize);
    // The sheets cover everything else of the screen (the banner and the camera button came later).
    for (engine::Transform* child : std::vector<engine::Transform*>(parts.canvas->GetTransform().Children())) {
        const std::string& name = child->GetGameObject().Name();
        if (name == "StoreScreen" || name == "SettingScreen") child->SetAsLastSibling();
    }
}

// Binds the scene's first component of type T, so that every injected T is that one.
template <class T>
void BindSceneInstance(engine::Scene& scene, engine::Container& container) {
    for (engine::GameObject* go : scene.Objects())
        if (T* component = go->GetComponent<T>()) {
            container.BindInstance<T>(component);
            return;
        }
}

// The scene's own bindings: every component that another takes by injection resolves to the one
// instance of this scene. (The save store is not bound: it is reached as its single instance.)
void BindSceneInstances(engine::Scene& scene) {
    scene.AddBindings([&scene](engine::Container& c) {
        BindSceneInstance<Domain::TouchManager>(scene, c);
        BindSceneInstance<Framework::SoundManager>(scene, c);
        BindSceneInstance<Framework::NotPlayingGameTime>(scene, c);
        BindSceneInstance<Domain::TapController>(scene, c);
        BindSceneInstance<Domain::CreatureChanger>(scene, c);
        BindSceneInstance<Domain::JellyfishDisplayController>(scene, c);
        BindSceneInstance<Domain::BackgroundChanger>(scene, c);
        BindSceneInstance<Domain::BackgroundController>(scene, c);
        BindSceneInstance<Domain::TreasureBoxSpawner>(scene, c);
        BindSceneInstance<Domain::DailyBonus>(scene, c);
        BindSceneInstance<Domain::Creature>(scene, c);
        BindSceneInstance<Framework::Localize>(scene, c);
        BindGameScreen(scene, c);
    });
}

}  // namespace

void BuildGameScene(engine::SceneBuild& build) {
    auto parts = std::make_shared<GameSceneParts>();
    BuildContext(build.GetScene(), *parts);
    // Two steps of about equal weight: every frame of the loading screen costs a whole draw and
    // present, so finer steps only lengthen the start.
    build.Then([parts](engine::Scene& scene) {
        parts->view = BuildTankView(scene);
        parts->tank = BuildTank(scene);
        parts->backgrounds = BuildBackgrounds(scene, parts->view.sky);
    });
    build.Then([parts](engine::Scene& scene) {
        BuildUiAndSingletons(scene, *parts);
        BuildAquarium(scene, *parts);
        BindSceneInstances(scene);
    });
}

}  // namespace Aquarium::Content
