/*
 * Applies a requested display count to the jellyfish under one root object, and reports the
 * largest count the owned number allows. Each one is looked up by create index, switched on, sized
 * from its age through the scale calculator and set moving; the remainder are switched off. Both
 * the root and the calculator must be set before an update can show anything.
 */
#include "game/domain/JellyfishDisplayController.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/domain/JellyfishController.h"
#include "game/domain/JellyfishScaleCalculator.h"
#include "game/save/SaveDataManager.h"
#include "game/util/GameConstants.h"

namespace Aquarium::Domain {

void JellyfishDisplayController::SetJellyfishRoot(engine::GameObject* root) { _jellyfishRoot = root; }
void JellyfishDisplayController::SetSaveDataManager(SaveDataManager* saveDataManager) {
    _saveDataManager = saveDataManager;
}

void JellyfishDisplayController::Inject(engine::Container& container) {
    _saveDataManager = SaveDataManager::Instance();
    // Without a registered calculator the pointer stays as it was; if still null,
    // UpdateDisplayNumOfJellyfish logs an error and changes nothing.
    if (auto* calculator = container.TryResolve<JellyfishScaleCalculator>()) Construct(*calculator);
}

engine::GameObject* JellyfishDisplayController::FindByCreateIndex(std::int32_t createIndex) const {
    engine::GameObject* root = _jellyfishRoot.Get();
    if (!root) return nullptr;
    for (engine::Transform* child : root->GetTransform().Children()) {
        engine::GameObject& go = child->GetGameObject();
        if (!go.IsAlive()) continue;
        auto* controller = go.GetComponent<JellyfishController>();
        if (controller && controller->CreateIndex() == createIndex) return &go;
    }
    return nullptr;
}

void JellyfishDisplayController::UpdateDisplayNumOfJellyfish(std::int32_t currentJellyfishDisplayNum) {
    if (!_jellyfishScaleCalculator) {
        engine::Log::Error("JellyfishDisplayController: no JellyfishScaleCalculator was injected");
        return;
    }
    std::int32_t shown = 0;
    std::vector<std::int32_t> hide;
    // Indices with no live jellyfish are skipped without using up a place. With 1, 2, 4 and 5
    // present and a request for 3, the loop shows 1, 2 and 4, then hides 5.
    for (std::int32_t k = 1; k <= Number::JellyfishDisplayMaxNumber; ++k) {
        if (shown >= currentJellyfishDisplayNum) {
            hide.push_back(k);
            continue;
        }
        engine::GameObject* jellyfish = FindByCreateIndex(k);
        if (!jellyfish) continue;
        // Not null here, because FindByCreateIndex returns only objects that carry this component.
        auto* controller = jellyfish->GetComponent<JellyfishController>();
        jellyfish->SetActive(true);
        jellyfish->GetTransform().SetLocalScale(glm::vec3(1.0f) *
                                                _jellyfishScaleCalculator->GetCurrentScale(controller->JellyfishId()));
        controller->PlayDefaultMotion();
        ++shown;
    }
    for (std::int32_t k : hide)
        if (engine::GameObject* jellyfish = FindByCreateIndex(k)) jellyfish->SetActive(false);
}

std::int32_t JellyfishDisplayController::GetJellyfishDisplayMaxNum() const {
    SaveDataManager* save = _saveDataManager.Get();
    if (!save) return 0;
    // Owning 14 gives 10, owning 3 gives 3. UpdateDisplayNumOfJellyfish does not apply this limit
    // itself.
    return std::min(save->GetJellyfishNum(save->LoadCurrentCreatureProductId()), Number::JellyfishDisplayMaxNumber);
}

}  // namespace Aquarium::Domain
