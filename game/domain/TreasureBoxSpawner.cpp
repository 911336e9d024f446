/*
 * A repeating timer drives OnTick, which checks the presence flag and the saved count before it
 * calls Spawn. Spawn raises both, and Despawn lowers only the flag, so a later tick may place
 * another box. The store must be set, through Inject or by hand, before the first tick that finds
 * no box, because Save() throws without it.
 */
#include "game/domain/TreasureBoxSpawner.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/reactive/Timers.h"
#include "engine/resources/Resources.h"
#include "game/save/SaveDataManager.h"
#include "game/util/GameConstants.h"

namespace Aquarium::Domain {

void TreasureBoxSpawner::Inject(engine::Container& container) { _saveDataManager = SaveDataManager::Instance(); }

void TreasureBoxSpawner::SetSaveDataManager(SaveDataManager& saveDataManager) { _saveDataManager = &saveDataManager; }

SaveDataManager& TreasureBoxSpawner::Save() {
    if (!_saveDataManager) throw std::logic_error("TreasureBoxSpawner used without a SaveDataManager");
    return *_saveDataManager;
}

void TreasureBoxSpawner::Start() {
    existsTreasureBox = false;
    // The period is read once, here, so a later change to the field does not alter the running
    // timer. 60000 ms gives a tick every 60 s.
    Own(engine::Timers::Interval(initialNextSpawnMilliseconds / 1000.0, [this](long long) { OnTick(); }));
}

void TreasureBoxSpawner::OnTick() {
    // A tick that finds a box is dropped, not queued; the next box waits for the first tick after
    // Despawn.
    if (existsTreasureBox) return;
    if (Save().Load<std::int32_t>(SaveDataManager::RecordType_TreasureBoxSpawnTimes) <
        GameConstants::TreasureBoxSpawnMaxTimes) {
        Spawn();
    }
}

void TreasureBoxSpawner::Spawn() {
    if (!treasureBoxPrefab) {
        // Nothing to show, so nothing is counted: the allowance is kept for a fixed scene.
        engine::Log::Error("TreasureBoxSpawner: no treasure box template is set");
        return;
    }
    // The template's own rotation is kept; only the place is fixed.
    engine::GameObject* box = treasureBoxPrefab->Instantiate();
    if (!box) {
        engine::Log::Error("TreasureBoxSpawner: the treasure box template built nothing");
        return;
    }
    box->GetTransform().SetPosition(SpawnPosition);
    _currentBox = box;
    box->SetActive(true);
    existsTreasureBox = true;
    const std::string& key = SaveDataManager::RecordType_TreasureBoxSpawnTimes;
    // Counted only once the box exists, so a template that builds nothing costs no spawn.
    Save().Save(key, Save().Load<std::int32_t>(key) + 1);
}

void TreasureBoxSpawner::Despawn() {
    engine::GameObject* box = _currentBox.Get();
    if (!box) return;
    engine::Object::Destroy(box);
    _currentBox = nullptr;
    existsTreasureBox = false;
}

}  // namespace Aquarium::Domain
