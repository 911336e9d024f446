/*
 * Collects the debug services when the container injects this component and passes the scene's
 * ones on to the current debug options, then withdraws them when it is destroyed. Both directions
 * go through DebugOptions::Construct and are skipped while no options exist.
 */
#include "game/debug/DebugHelperComponent.h"

#include "engine/di/Container.h"
#include "game/debug/DebugOptions.h"
#include "game/domain/CreatureChanger.h"
#include "game/domain/JellyfishScaleCalculator.h"
#include "game/domain/ShopModel.h"
#include "game/presentation/DialogPresenter.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Debug {

void DebugHelperComponent::Inject(engine::Container& container) {
    // Set before Construct is called below, because Construct reads the save store back from this
    // component's instance.
    saveDataManager = SaveDataManager::Instance();
    _creatureChanger = container.TryResolve<Domain::CreatureChanger>();
    _debugHelperFactory = container.TryResolve<DebugHelper::Factory>();
    if (DebugOptions* options = DebugOptions::Current())
        options->Construct(container.TryResolve<Data::ShopModel>(),
                           container.TryResolve<Presentation::DialogPresenter>(),
                           container.TryResolve<Domain::JellyfishScaleCalculator>());
}

void DebugHelperComponent::OnDestroy() {
    SingletonComponent<DebugHelperComponent>::OnDestroy();
    // The services belong to the scene that is going; the options must not keep them.
    if (DebugOptions* options = DebugOptions::Current()) options->Construct(nullptr, nullptr, nullptr);
}

}  // namespace Aquarium::Debug
