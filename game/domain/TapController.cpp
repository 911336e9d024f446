#include "game/domain/TapController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "game/domain/PointOverUIChecker.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Domain {
namespace {

// How far in front of the camera the effect appears.
constexpr float EffectDistance = 10.0f;

}  // namespace

engine::Camera* TapController::MainCamera() const { return _mainCamera.Get(); }

void TapController::SetMainCamera(engine::Camera* camera) { _mainCamera = camera; }

void TapController::Inject(engine::Container& container) {
    PointOverUIChecker* checker = container.TryResolve<PointOverUIChecker>();
    if (!checker) {
        _ownChecker = std::make_unique<PointOverUIChecker>();
        checker = _ownChecker.get();
    }
    Constructor(*SaveDataManager::Instance(), *checker);
}

void TapController::Constructor(SaveDataManager& saveDataManager, PointOverUIChecker& pointOverUIChecker) {
    _saveDataManager = &saveDataManager;
    _pointOverUIChecker = &pointOverUIChecker;
}

void TapController::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    if (!_pointOverUIChecker || _pointOverUIChecker->IsPointerOverUI()) return;
    if (!IsOnScreen(engine::Input::MousePosition())) return;
    OnTap();
}

bool TapController::IsOnScreen(glm::vec2 pointer) {
    // A scripted or synthesised press can lie outside the window or carry NaN: no water was touched.
    return std::isfinite(pointer.x) && std::isfinite(pointer.y) && pointer.x >= 0.0f && pointer.y >= 0.0f &&
           pointer.x < static_cast<float>(engine::Screen::Width()) &&
           pointer.y < static_cast<float>(engine::Screen::Height());
}

void TapController::OnTap() {
    _tapEvent.OnNext(engine::Unit{});
    CreateEffect();
    if (SaveDataManager* save = _saveDataManager.Get()) save->SaveIncrementHeart();
}

void TapController::CreateEffect() {
    engine::Camera* camera = _mainCamera.Get();
    if (!camera) return;
    if (!tapEffect) {
        engine::Log::Error("TapController: no tap effect is set");
        return;
    }
    // The pointer at depth 0 pushed along the camera's forward: with the camera looking down the
    // z axis this is the point under the finger, 10 units in front of the camera.
    const glm::vec2 pointer = engine::Input::MousePosition();
    const glm::vec3 screen = glm::vec3(pointer, 0.0f) + EffectDistance * camera->GetTransform().Forward();
    const glm::vec3 world = camera->ScreenToWorldPoint(screen);
    if (engine::GameObject* effect = tapEffect->Instantiate(world, glm::quat(1, 0, 0, 0), nullptr))
        effect->SetActive(true);
}

}  // namespace Aquarium::Domain
