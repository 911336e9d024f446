#pragma once
// Shows the first N jellyfish of the set (by create index) and hides the rest. Acts only when
// called; sizes are refreshed here, so a shown jellyfish takes the size of its age at that moment.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::Domain {

class JellyfishController;
class JellyfishScaleCalculator;

class JellyfishDisplayController : public engine::Component {
public:
    /// Parent of all jellyfish (the same root as CreatureChanger's); set in the scene.
    void SetJellyfishRoot(engine::GameObject* root);
    [[nodiscard]] engine::GameObject* JellyfishRoot() const { return _jellyfishRoot.Get(); }

protected:
    /// Takes the save store and the shared scale calculator from the container.
    void Inject(engine::Container& container) override;

public:
    /// Sets the scale calculator (the container does this through Inject).
    void Construct(JellyfishScaleCalculator& jellyfishScaleCalculator) {
        _jellyfishScaleCalculator = &jellyfishScaleCalculator;
    }
    /// Sets the save store by hand (scenes and tests that do not inject).
    void SetSaveDataManager(SaveDataManager* saveDataManager);

    /// Shows, rescales and restarts the jellyfish with create index 1..N; hides the others.
    /// N of 0 or less hides all, above 10 shows all ten.
    void UpdateDisplayNumOfJellyfish(std::int32_t currentJellyfishDisplayNum);
    /// The largest display number allowed now: the owned count of the current species, at most 10.
    [[nodiscard]] std::int32_t GetJellyfishDisplayMaxNum() const;

private:
    engine::GameObject* FindByCreateIndex(std::int32_t createIndex) const;

    engine::Ref<SaveDataManager> _saveDataManager;
    JellyfishScaleCalculator* _jellyfishScaleCalculator = nullptr;
    engine::Ref<engine::GameObject> _jellyfishRoot;
};

}  // namespace Aquarium::Domain
