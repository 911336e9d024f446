/*
 * Registers the DebugHelper factory so that container users such as DebugHelperComponent can
 * resolve it.
 */
#include "game/debug/DebugInstaller.h"

#include "game/debug/DebugHelper.h"

namespace Aquarium::Debug {

void DebugInstaller::InstallBindings(engine::Container& container) { container.BindSingle<DebugHelper::Factory>(); }

}  // namespace Aquarium::Debug
