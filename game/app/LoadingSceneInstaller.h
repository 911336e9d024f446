#pragma once
// Installers of the loading scene and of the mini-game scene; both bind nothing (the loading
// scene's own bindings supply the save store).
#include "engine/di/Installer.h"

namespace Aquarium::App {

class LoadingSceneInstaller : public engine::Installer {
public:
    void InstallBindings(engine::Container&) override {}
};

class PuzzleInstaller : public engine::Installer {
public:
    void InstallBindings(engine::Container&) override {}
};

}  // namespace Aquarium::App
