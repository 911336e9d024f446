#include "game/presentation/AquariumInstaller.h"

#include "game/domain/JellyfishScaleCalculator.h"
#include "game/domain/PointOverUIChecker.h"
#include "game/domain/ShopModel.h"

namespace Aquarium::Presentation {

void AquariumInstaller::InstallBindings(engine::Container& container) {
    // Each is made on first resolve; ShopModel and JellyfishScaleCalculator then take the catalogue
    // and the save store from this container.
    container.BindSingle<Data::ShopModel>();
    container.BindSingle<Domain::PointOverUIChecker>();
    container.BindSingle<Domain::JellyfishScaleCalculator>();
}

}  // namespace Aquarium::Presentation
