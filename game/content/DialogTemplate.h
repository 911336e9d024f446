#pragma once
// The dialog template "Prefabs/UI/Dialog/DialogCanvas": a canvas above the game screen with a
// dimmed backdrop that keeps touches from what lies below, a centred panel with the message and
// the buttons "OKButton", "YesButton" and "NoButton", and the DialogPresenter + DialogView pair.
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Content {

/// Canvas order of dialogs: above the game screen's canvas.
inline constexpr int DialogCanvasSortOrder = 100;

/// Registers the template; the button labels come from `localize` (the game scene's) when a
/// copy is made, in English when it is gone.
void RegisterDialogTemplate(Framework::Localize* localize);

}  // namespace Aquarium::Content
