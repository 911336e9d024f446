#pragma once
// A second loading screen that only shows itself; it loads no scene.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Slider;
}

namespace Aquarium::App {

class LoadingView : public engine::Component {
public:
    engine::Ref<engine::GameObject> LoadingUi;
    engine::Ref<engine::Slider> Slider;
};

class LoadingPresenter : public engine::Component {
public:
    engine::Ref<LoadingView> view;

protected:
    void Start() override { LoadNextScene(); }

public:
    /// Only activates the view's loading screen.
    void LoadNextScene();
};

}  // namespace Aquarium::App
