#pragma once
// A scene component that registers bindings while the scene's container is built, before any
// component of the scene is injected.
#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace engine {

class Installer : public Component {
public:
    /// Registers this installer's bindings.
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine
