#pragma once
// The loading screen: its root object and the progress bar (0.0 to 1.0).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Slider;
}

namespace Aquarium::App {

class LoadingSceneView : public engine::Component {
public:
    /// Scene object of the loading screen.
    engine::Ref<engine::GameObject> LoadingUi;
    /// The progress bar.
    engine::Ref<engine::Slider> Slider;

    /// Sets the progress bar; does nothing when no bar is wired.
    void SetProgress(float progress);
    /// The bar's value (0 when no bar is wired).
    [[nodiscard]] float Progress() const;
};

}  // namespace Aquarium::App
