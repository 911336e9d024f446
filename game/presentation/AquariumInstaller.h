#pragma once
// The game scene's installer: registers the shared plain objects that the scene's components
// receive by injection (one container-made instance each).
//
// FIXME: the dialog presenter's binding (the DialogPresenter component found on _dialogPresenter,
// one shared instance) is added here together with the DialogPresenter class; until then the
// scene object is only held.
#include "engine/core/Object.h"
#include "engine/di/Installer.h"

namespace engine {
class GameObject;
}

namespace Aquarium::Presentation {

class AquariumInstaller : public engine::Installer {
public:
    /// The scene object that carries the dialog presenter, set in the scene.
    void SetDialogPresenter(engine::GameObject* dialogPresenter) { _dialogPresenter = dialogPresenter; }
    [[nodiscard]] engine::GameObject* DialogPresenterObject() const { return _dialogPresenter.Get(); }

    /// Binds ShopModel, PointOverUIChecker and JellyfishScaleCalculator as single instances.
    void InstallBindings(engine::Container& container) override;

private:
    engine::Ref<engine::GameObject> _dialogPresenter;
};

}  // namespace Aquarium::Presentation
