#pragma once
// The tappable treasure box. Every copy of the box template refers to the one dialog of the scene;
// a click only opens it. The box stays until the dialog asks the spawner to remove it. The template
// must make the box hit-testable by the event system for clicks to arrive.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace Aquarium::Domain {

class TreasureBox : public engine::Component, public engine::IPointerClickHandler {
public:
    /// The dialog to open, set in the template.
    engine::Ref<engine::GameObject> treasureBoxDialog;
    /// Called on every click, after the dialog is opened (the template plays its sound here).
    std::function<void()> clicked;

    /// A click on the box: activates treasureBoxDialog (logs an error when it is gone).
    void OnPointerClick(const engine::PointerEventData& e) override;
};

}  // namespace Aquarium::Domain
