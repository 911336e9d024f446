/*
 * Resolves the text lookup if the container has one, then writes the caption once in Awake;
 * injection must come first, because Awake leaves the caption untouched without a lookup.
 */
#include "game/presentation/JellyfishDisplayNumberView.h"

#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "game/framework/Localize.h"

namespace Aquarium::Presentation {

void JellyfishDisplayNumberView::Inject(engine::Container& container) {
    if (auto* localize = container.TryResolve<Framework::Localize>()) Construct(*localize);
}

void JellyfishDisplayNumberView::Construct(Framework::Localize& localize) { _localize = &localize; }

void JellyfishDisplayNumberView::Awake() {
    if (_captionText && _localize) _captionText->SetText(_localize->GetText("JellyfishNumberLabelText"));
}

}  // namespace Aquarium::Presentation
