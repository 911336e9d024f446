/*
 * Hides the whole list and then activates one object, remembering its number so that a repeated
 * request ends early. SetBackgrounds has to come first, since an empty list leaves no number
 * valid.
 */
#include "game/domain/BackgroundChanger.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Aquarium::Domain {

void BackgroundChanger::SetBackgrounds(const std::vector<engine::GameObject*>& objects) {
    backgrounds.assign(objects.begin(), objects.end());
}

void BackgroundChanger::ChangeBackground(std::int32_t backgroundIndex) {
    // Comes before the range check, so -1 returns without an error while nothing has been chosen
    // yet.
    if (backgroundIndex == _currentIndex) return;
    if (backgroundIndex < 1 || backgroundIndex > static_cast<std::int32_t>(backgrounds.size())) {
        engine::Log::Error("BackgroundChanger: no background " + std::to_string(backgroundIndex) + " of " +
                           std::to_string(backgrounds.size()));
        return;
    }
    for (auto& background : backgrounds)
        if (engine::GameObject* go = background.Get()) go->SetActive(false);
    // Number 3 picks element 2; the range check above keeps the index within the list.
    if (engine::GameObject* chosen = backgrounds[static_cast<size_t>(backgroundIndex - 1)].Get())
        chosen->SetActive(true);
    _currentIndex = backgroundIndex;
}

}  // namespace Aquarium::Domain
