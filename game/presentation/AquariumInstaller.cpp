#include "game/presentation/AquariumInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "game/domain/JellyfishScaleCalculator.h"
#include "game/domain/PointOverUIChecker.h"
#include "game/domain/ShopModel.h"
#include "game/presentation/DialogPresenter.h"

namespace Aquarium::Presentation {

void AquariumInstaller::InstallBindings(engine::Container& container) {
    // Each is made on first resolve; ShopModel and JellyfishScaleCalculator then take the catalogue
    // and the save store from this container.
    container.BindSingle<Data::ShopModel>();
    container.BindSingle<Domain::PointOverUIChecker>();
    container.BindSingle<Domain::JellyfishScaleCalculator>();
    if (engine::GameObject* host = _dialogPresenter.Get())
        if (auto* presenter = host->GetComponent<DialogPresenter>()) container.BindInstance<DialogPresenter>(presenter);
}

}  // namespace Aquarium::Presentation
