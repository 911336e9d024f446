#pragma once
// The game scene's installer: registers the shared plain objects that the scene's components
// receive by injection (one container-made instance each), and the scene's dialog host.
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

    /// Binds ShopModel, PointOverUIChecker and JellyfishScaleCalculator as single instances, and the
    /// DialogPresenter on the dialog presenter's object (when it carries one).
    void InstallBindings(engine::Container& container) override;

private:
    engine::Ref<engine::GameObject> _dialogPresenter;
};

}  // namespace Aquarium::Presentation
