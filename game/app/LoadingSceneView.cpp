/*
 * Passes progress to and from the slider, reading 0 when none is wired.
 */
#include "game/app/LoadingSceneView.h"

#include "engine/ui/Slider.h"

namespace Aquarium::App {

void LoadingSceneView::SetProgress(float progress) {
    if (Slider) Slider->SetValue(progress);
}

float LoadingSceneView::Progress() const { return Slider ? Slider->Value() : 0.0f; }

}  // namespace Aquarium::App
