/*
 * Activates the shared dialog on a click, then calls the optional hook, which runs even when the
 * dialog is gone.
 */
#include "game/domain/TreasureBox.h"

#include "engine/core/Log.h"

namespace Aquarium::Domain {

void TreasureBox::OnPointerClick(const engine::PointerEventData&) {
    if (engine::GameObject* dialog = treasureBoxDialog.Get())
        dialog->SetActive(true);
    else
        engine::Log::Error("TreasureBox: no treasure box dialog to open");
    if (clicked) clicked();
}

}  // namespace Aquarium::Domain
