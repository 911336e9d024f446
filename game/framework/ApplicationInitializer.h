#pragma once
// The app's start-up component: Initialize() is the start-up hook run once before the first scene
// is loaded; the component, when it starts, asks the dialog-less review prompt (if set) to open
// the store page on its launch.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Velmar {
class Review;
}

namespace Aquarium::Framework {

class ApplicationInitializer : public engine::Component {
public:
    /// Set in the scene; may be left empty.
    engine::Ref<Velmar::Review> _review;

    /// Start-up hook, before the first scene: haptics without Android emulation.
    static void Initialize();
    /// Runs after the review component's Start, so its count for this launch is in.
    ApplicationInitializer() { SetExecutionOrder(1); }

protected:
    void Start() override;
};

}  // namespace Aquarium::Framework
