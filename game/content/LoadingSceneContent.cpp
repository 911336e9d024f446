// The loading scene: a screen with a progress bar, and the presenter that prepares the save data
// and loads the game scene.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/LoadingSceneInstaller.h"
#include "game/app/LoadingScenePresenter.h"
#include "game/app/LoadingSceneView.h"
#include "game/content/SceneContent.h"

namespace Aquarium::Content {
namespace {

engine::GameObject* UiObject(engine::Scene& scene, const char* name, engine::GameObject& parent) {
    return scene.CreateGameObject(name, &parent.GetTransform());
}

// Deep water behind a thin bar near the bottom, the game's name above it. The bar is display
// only: a touch on it must not move it.
engine::Slider* BuildLoadingScreen(engine::Scene& scene, engine::GameObject& ui) {
    engine::RectTransform::Of(ui).Stretch();
    engine::GameObject* backdrop = UiObject(scene, "Backdrop", ui);
    engine::RectTransform::Of(*backdrop).Stretch();
    backdrop->AddComponent<engine::Image>()->SetColor({0.02f, 0.07f, 0.16f, 1.0f});

    engine::GameObject* title = UiObject(scene, "Title", ui);
    engine::RectTransform::Of(*title).Place({0.5f, 0.5f}, {0, 60}, {480, 90});
    auto* text = title->AddComponent<engine::Text>("Ondelle");
    text->SetFontSize(64);
    text->SetColor({0.75f, 0.9f, 1.0f, 1.0f});
    text->SetAlignment(engine::TextAlign::Center);
    text->SetVerticalAlignment(engine::TextVerticalAlign::Middle);
    text->SetRaycastTarget(false);

    engine::GameObject* track = UiObject(scene, "LoadingBar", ui);
    engine::RectTransform::Of(*track).Place({0.5f, 0.0f}, {0, 160}, {400, 14});
    auto* trackImage = track->AddComponent<engine::Image>();
    trackImage->SetColor({0.1f, 0.2f, 0.32f, 1.0f});
    trackImage->SetRaycastTarget(false);
    auto* slider = track->AddComponent<engine::Slider>();
    slider->SetInteractable(false);

    engine::GameObject* fill = UiObject(scene, "Fill", *track);
    auto& fillRect = engine::RectTransform::Of(*fill);
    fillRect.SetAnchors({0, 0}, {0, 1});
    fillRect.SetPivot({0, 0});
    fillRect.SetSizeDelta({0, 0});
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->SetColor({0.45f, 0.85f, 1.0f, 1.0f});
    fillImage->SetRaycastTarget(false);
    slider->SetFillRect(&fillRect);
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

}  // namespace

void BuildLoadingScene(engine::SceneBuild& build) {
    engine::Scene& scene = build.GetScene();
    scene.CreateGameObject("SceneContext")->AddComponent<App::LoadingSceneInstaller>();

    engine::GameObject* canvas = scene.CreateGameObject("LoadingCanvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform::Of(*canvas).Stretch();
    engine::GameObject* ui = scene.CreateGameObject("LoadingUi", &canvas->GetTransform());
    ui->SetActive(false);  // shown by the presenter when it starts loading
    auto* view = canvas->AddComponent<App::LoadingSceneView>();
    view->LoadingUi = ui;
    view->Slider = BuildLoadingScreen(scene, *ui);

    auto* presenter = canvas->AddComponent<App::LoadingScenePresenter>();
    presenter->view = view;
}

}  // namespace Aquarium::Content
