#pragma once
// Puts a treasure box at a fixed spot of the tank once a minute, as long as no box is there and
// fewer than GameConstants::TreasureBoxSpawnMaxTimes were spawned today (the count is saved under
// SaveDataManager::RecordType_TreasureBoxSpawnTimes; the daily reset zeroes it). Tapping the box
// opens the treasure box dialog, which calls Despawn when it closes.
//
// The box and the presence flag live in memory only: a box present when the app ends is gone at
// the next start, while its spawn still counts for that day.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Template;
}
namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::Domain {

class TreasureBoxSpawner : public engine::Component {
public:
    /// Where every box appears, in world space.
    static constexpr glm::vec3 SpawnPosition{-15.8f, 17.82f, 16.32f};

    /// Template of the box, set in the scene.
    std::shared_ptr<const engine::Template> treasureBoxPrefab;
    /// Period of the spawn timer in milliseconds (the first tick comes one period after Start).
    float initialNextSpawnMilliseconds = 60000.0f;

protected:
    void Inject(engine::Container& container) override;

public:
    /// For scenes and tests that wire the store by hand.
    void SetSaveDataManager(SaveDataManager& saveDataManager);

protected:
    /// Clears the presence flag and starts the repeating spawn timer, owned by this component.
    void Start() override;

public:
    /// Creates a box now, without checks, and counts it for today.
    void Spawn();
    /// Removes the current box if it still exists and marks the tank as empty; otherwise nothing.
    void Despawn();

    /// Whether a box is present.
    [[nodiscard]] bool ExistsTreasureBox() const { return existsTreasureBox; }
    /// The box Spawn made last; empty once it is removed.
    [[nodiscard]] engine::GameObject* CurrentBox() const { return _currentBox.Get(); }

private:
    void OnTick();
    SaveDataManager& Save();

    bool existsTreasureBox = false;
    engine::Ref<engine::GameObject> _currentBox;
    engine::Ref<SaveDataManager> _saveDataManager;
};

}  // namespace Aquarium::Domain
