/*
 * Builds the jellyfish set from the saved species and replaces it when the species changes. The
 * saved product id leads through the catalogue to a template, whose instances go under the root
 * object and into the static registry; the display controller then applies the saved number. The
 * constructor draws the first marker order, and Change draws a new one before it destroys and
 * rebuilds. Taps walk the registry, so they reach whatever set is alive at that moment. The root,
 * the markers and the display controller need to be set before the first build.
 */
#include "game/domain/CreatureChanger.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/domain/JellyfishController.h"
#include "game/domain/JellyfishDisplayController.h"
#include "game/domain/JellyfishScaleCalculator.h"
#include "game/domain/ShopModel.h"
#include "game/domain/TapController.h"
#include "game/save/SaveDataManager.h"
#include "game/util/GameConstants.h"
#include "game/util/IEnumerableExtension.h"

namespace Aquarium::Domain {
namespace {

constexpr std::int32_t CenterMarker = 1;
constexpr std::int32_t LastMarker = 13;
// Jitter grid of the start positions around their markers.
constexpr glm::vec3 StartJitterCube{0.2f, 0.2f, 0.1f};
// The tap effect sits just in front of its jellyfish.
constexpr float TapEffectDepthOffset = 0.01f;

}  // namespace

void CreatureChanger::SetJellyfishRoot(engine::GameObject* root) { _jellyfishRoot = root; }
void CreatureChanger::SetInitialPositions(engine::GameObject* markers) { _initialPositions = markers; }
void CreatureChanger::SetTapController(TapController* tapController) { _tapController = tapController; }
void CreatureChanger::SetJellyfishDisplayController(JellyfishDisplayController* controller) {
    _jellyfishDisplayController = controller;
}
void CreatureChanger::SetSaveDataManager(SaveDataManager* saveDataManager) { _saveDataManager = saveDataManager; }

// CreateJellyfishes does not shuffle, so the order has to exist from construction on. With an
// empty list, every jellyfish but the first would fall back to a place near the origin.
CreatureChanger::CreatureChanger() { Shuffle(); }

void CreatureChanger::Inject(engine::Container& container) {
    // The store and the catalogue are filled in only when still unset, so values wired by hand
    // win. The scale calculator is different: one found in the container replaces an earlier one.
    if (!_saveDataManager) _saveDataManager = SaveDataManager::Instance();
    if (!shopModel) shopModel = container.TryResolve<Data::ShopModel>();
    if (auto* calculator = container.TryResolve<JellyfishScaleCalculator>()) Construct(*calculator);
}

SaveDataManager* CreatureChanger::Save() const {
    if (SaveDataManager* save = _saveDataManager.Get()) return save;
    return SaveDataManager::Instance();
}

void CreatureChanger::Start() {
    TapController* tap = _tapController.Get();
    if (!tap) {
        engine::Log::Warning("CreatureChanger: no TapController is set; jellyfish will not answer taps");
        return;
    }
    // The callback captures this, so the subscription must not outlive the component.
    Own(tap->TapEvent().Subscribe([this](const engine::Unit&) { OnTap(); }));
}

void CreatureChanger::Shuffle() {
    // 13 - 1 gives twelve slots, filled with 2..13 before the shuffle. Marker 1 is left out
    // because the first jellyfish starts there.
    std::vector<std::int32_t> markers(LastMarker - CenterMarker);
    std::iota(markers.begin(), markers.end(), CenterMarker + 1);
    _randomIndexRemoveCenterList = Framework::IEnumerableExtension::Shuffle(markers);
}

void CreatureChanger::CreateJellyfishes() {
    SaveDataManager* save = Save();
    const std::int32_t productId = save->LoadCurrentCreatureProductId();
    const std::int32_t displayNum = save->LoadCurrentJellyfishDisplyNum(productId);

    // Dead handles of earlier sets are dropped here; they could only ever read as empty.
    std::erase_if(jellyfishTransformList, [](const engine::Ref<engine::GameObject>& r) { return !r; });

    // A false result means the catalogue cannot supply the species, which would hold for every
    // further jellyfish too, so the build ends here and the display number is not applied.
    if (!CreateJellyfish(1, productId, GetInitialPosition(CenterMarker), 1)) return;
    // k serves as the jellyfish id, the name suffix and the position in the shuffled list. With
    // ten jellyfish it runs from 2 to 10, so entries 0, 1 and 11 of the twelve stay unused. The
    // list allows k up to 11; a larger maximum would need more markers.
    for (std::int32_t k = 2; k <= Number::JellyfishDisplayMaxNumber; ++k)
        if (!CreateJellyfish(k, productId, GetRandomPositionRemoveCenter(k), k)) return;

    if (JellyfishDisplayController* display = _jellyfishDisplayController.Get())
        display->UpdateDisplayNumOfJellyfish(displayNum);
    else
        engine::Log::Error("CreatureChanger: no JellyfishDisplayController is set");
}

void CreatureChanger::Change() {
    // The order of these steps matters. The new marker order must be ready before the build reads
    // it, and the old set must go first because DestroyJellyfishes removes every child of the
    // root, new jellyfish included.
    Shuffle();
    DestroyJellyfishes();
    CreateJellyfishes();
}

void CreatureChanger::UpdateDisplayNumberOfJellyfishes() {
    SaveDataManager* save = Save();
    const std::int32_t productId = save->LoadCurrentCreatureProductId();
    const std::int32_t displayNum = save->LoadCurrentJellyfishDisplyNum(productId);
    // Only the shown number changes here; no jellyfish is created or destroyed, and the marker
    // order stays as it was.
    if (JellyfishDisplayController* display = _jellyfishDisplayController.Get())
        display->UpdateDisplayNumOfJellyfish(displayNum);
}

void CreatureChanger::DestroyJellyfishes() {
    engine::GameObject* root = _jellyfishRoot.Get();
    if (!root) return;
    // Immediate, so the display pass of the new set sees only the new jellyfish. Copied first:
    // destroying a child changes the list.
    const std::vector<engine::Transform*> children = root->GetTransform().Children();
    // Handles are collected instead of raw pointers, so an object that disappears while another is
    // being destroyed reads as empty and is skipped.
    std::vector<engine::Ref<engine::GameObject>> doomed;
    for (engine::Transform* child : children) doomed.emplace_back(&child->GetGameObject());
    for (auto& jellyfish : doomed)
        if (engine::GameObject* go = jellyfish.Get()) engine::Object::DestroyImmediate(go);
}

glm::vec3 CreatureChanger::GetInitialPosition(std::int32_t positionIndex) const {
    engine::GameObject* markers = _initialPositions.Get();
    // A missing marker object gives the origin, and so does a name without a match below, so
    // callers cannot tell either case from a marker placed at the origin.
    if (!markers) return glm::vec3(0.0f);
    // The name may merely contain the pattern, so "InitialPosition1" also matches 10..13; with the
    // markers in ascending child order each lookup still meets its own marker first.
    const std::string pattern = "InitialPosition" + std::to_string(positionIndex);
    for (engine::Transform* child : markers->GetTransform().Children()) {
        if (child->GetGameObject().Name().find(pattern) == std::string::npos) continue;
        engine::Log::Info("GetInitialPosition find=" + std::to_string(positionIndex));
        return child->Position();
    }
    return glm::vec3(0.0f);
}

std::int32_t CreatureChanger::GetRandomInitialPositionIndexRemoveCenter(std::int32_t index) const {
    // There is no range check here; GetRandomPositionRemoveCenter tests the index before it calls.
    return _randomIndexRemoveCenterList[static_cast<size_t>(index)];
}

glm::vec3 CreatureChanger::GetRandomPositionRemoveCenter(std::int32_t index) const {
    engine::Log::Info("GetRandomPositionRemoveCenter | index=" + std::to_string(index));
    const glm::vec3 jitter = _randomPointInBox.GetRandomPointInBox(StartJitterCube);
    if (index < 0 || index >= static_cast<std::int32_t>(_randomIndexRemoveCenterList.size())) {
        // No marker for this index: the jitter around the origin is the best place left.
        engine::Log::Error("index=" + std::to_string(index));
        return jitter;
    }
    // Two lookups happen here: if the shuffled list begins 7, 4, 9, then index 2 picks marker 9,
    // and the jitter is added to that marker's position.
    return GetInitialPosition(GetRandomInitialPositionIndexRemoveCenter(index)) + jitter;
}

bool CreatureChanger::CreateJellyfish(std::int32_t jellyfishId, std::int32_t productId, const glm::vec3& position,
                                      std::int32_t index) {
    // The return value tells the caller whether to go on, not whether a jellyfish was made. A
    // missing catalogue or product returns false, while a template that fails to load or
    // instantiate returns true and the loop tries the next one.
    if (!shopModel) {
        engine::Log::Error("CreatureChanger: no ShopModel was injected; no jellyfish are created");
        return false;
    }
    std::optional<Data::ShopParam> product = shopModel->GetProduct(productId);
    if (!product) {
        engine::Log::Error("CreatureChanger: the catalogue has no product " + std::to_string(productId) +
                           "; no jellyfish are created");
        return false;
    }
    auto prefab = engine::Resources::LoadTemplate("Jellyfish/" + product->prefabFileName);
    if (!prefab) {
        engine::Log::Error("CreatureChanger.Change prefab is null");
        return true;
    }
    engine::GameObject* root = _jellyfishRoot.Get();
    engine::GameObject* jellyfish =
        prefab->Instantiate(position, glm::quat(1, 0, 0, 0), root ? &root->GetTransform() : nullptr);
    if (!jellyfish) return true;
    jellyfish->SetName("jellyfish" + std::to_string(index));
    if (auto* controller = jellyfish->GetComponent<JellyfishController>())
        controller->Initialize(jellyfishId, productId, index);
    else
        engine::Log::Error("CreatureChanger: jellyfish template " + prefab->Path() + " has no JellyfishController");
    // Without a calculator the scale is 0, so the jellyfish exists and is registered but has no
    // visible size.
    const float scale = _jellyfishScaleCalculator ? _jellyfishScaleCalculator->GetCurrentScale(jellyfishId) : 0.0f;
    jellyfish->GetTransform().SetLocalScale(glm::vec3(1.0f) * scale);
    jellyfishTransformList.emplace_back(jellyfish);
    return true;
}

void CreatureChanger::OnTap() {
    if (!tapEffect) return;
    for (const auto& entry : jellyfishTransformList) {
        engine::GameObject* jellyfish = entry.Get();
        // The static registry can still hold emptied handles from an earlier set, since they are
        // removed only at the next build. Inactive jellyfish are passed over so that hidden ones
        // show no effect.
        if (!jellyfish || !jellyfish->ActiveSelf()) continue;
        // Where it is drawn: the model may stand off the jellyfish's own place to keep the shoal apart.
        const engine::Transform* body = jellyfish->GetTransform().Find("Body");
        const glm::vec3 centre = body ? body->Position() : jellyfish->GetTransform().Position();
        const glm::vec3 at = centre - glm::vec3(0.0f, 0.0f, TapEffectDepthOffset);
        // The effect gets no parent, so it stays where the tap found the jellyfish instead of
        // swimming along with it.
        if (engine::GameObject* effect = tapEffect->Instantiate(at, glm::quat(1, 0, 0, 0), nullptr))
            effect->SetActive(true);
    }
}

}  // namespace Aquarium::Domain
