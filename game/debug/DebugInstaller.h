#pragma once
// The game scene's debug bindings: the DebugHelper factory that the helper component receives by
// injection. Kept apart from the presentation's installer so that layer never reaches up here.
#include "engine/di/Installer.h"

namespace Aquarium::Debug {

class DebugInstaller : public engine::Installer {
public:
    /// Binds the DebugHelper factory as a single container-made instance.
    void InstallBindings(engine::Container& container) override;
};

}  // namespace Aquarium::Debug
