#include "game/app/LoadingSceneView.h"

namespace Aquarium::App {

// FIXME: wire to the UI slider once the widget kit lands; until then the value is kept here.
namespace {
float lastProgress = 0.0f;
}

void LoadingSceneView::SetProgress(float progress) { lastProgress = progress; }

float LoadingSceneView::Progress() const { return lastProgress; }

}  // namespace Aquarium::App
