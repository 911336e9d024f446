#pragma once
// The tank's population: one fixed set of ten jellyfish of the current species, of which the
// display controller shows as many as the player chose. Jellyfish 1 swims off from the centre
// marker; jellyfish 2..10 start at nine different markers of the twelve others (a fresh random
// order per set), each with a little grid jitter. A species change replaces the whole set. Every
// visible jellyfish answers a tap on the water with a small effect.
//
// The registry of jellyfish (jellyfishTransformList) is static and keeps handles, which read as
// empty once their jellyfish is destroyed; it outlives the scene.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/domain/RandomPointInBox.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Data {
class ShopModel;
}

namespace Aquarium::Domain {

class JellyfishController;
class JellyfishDisplayController;
class JellyfishScaleCalculator;
class TapController;

class CreatureChanger : public engine::Component {
public:
    /// Shuffles the start markers.
    CreatureChanger();

    // Scene references (wired by the scene content).
    /// Parent of all jellyfish; every child of it is a jellyfish.
    void SetJellyfishRoot(engine::GameObject* root);
    /// Object whose children are the markers "InitialPosition1".."InitialPosition13", in that order.
    void SetInitialPositions(engine::GameObject* markers);
    /// Source of the tap notification.
    void SetTapController(TapController* tapController);
    void SetJellyfishDisplayController(JellyfishDisplayController* controller);
    /// The save store; taken from the container (or its single instance) when not set.
    void SetSaveDataManager(SaveDataManager* saveDataManager);
    /// Effect shown at each visible jellyfish on a tap; expected to remove itself.
    std::shared_ptr<const engine::Template> tapEffect;
    /// The one jellyfish the testers' options act on. Nothing in the game sets it, so it stays
    /// empty unless a tester's tool does; it reads as empty once that jellyfish is destroyed.
    engine::Ref<JellyfishController> CurrentCreature;

protected:
    /// Takes the catalogue queries and the scale calculator from the container.
    void Inject(engine::Container& container) override;

public:
    /// Sets the scale calculator (the container does this through Inject).
    void Construct(JellyfishScaleCalculator& jellyfishScaleCalculator) {
        _jellyfishScaleCalculator = &jellyfishScaleCalculator;
    }
    /// Sets the catalogue queries by hand.
    void SetShopModel(Data::ShopModel* model) { shopModel = model; }

protected:
    /// Subscribes the tap response to the tap notification.
    void Start() override;

public:
    /// Builds the set for the saved species and applies its saved display number.
    void CreateJellyfishes();
    /// Replaces the set by one of the current species (the caller saved the new species first).
    void Change();
    /// Re-applies the saved display number of the current species.
    void UpdateDisplayNumberOfJellyfishes();

    /// Every jellyfish created since the start, destroyed ones included (they read as empty).
    static const std::vector<engine::Ref<engine::GameObject>>& JellyfishTransformList() {
        return jellyfishTransformList;
    }
    /// The marker order drawn by the last shuffle (the twelve numbers 2..13).
    [[nodiscard]] const std::vector<std::int32_t>& RandomIndexRemoveCenterList() const {
        return _randomIndexRemoveCenterList;
    }

private:
    void Shuffle();
    void DestroyJellyfishes();
    glm::vec3 GetInitialPosition(std::int32_t positionIndex) const;
    glm::vec3 GetRandomPositionRemoveCenter(std::int32_t index) const;
    std::int32_t GetRandomInitialPositionIndexRemoveCenter(std::int32_t index) const;
    /// False when the catalogue has no entry for the species (the build must stop).
    bool CreateJellyfish(std::int32_t jellyfishId, std::int32_t productId, const glm::vec3& position,
                         std::int32_t index);
    void OnTap();
    SaveDataManager* Save() const;

    static inline std::vector<engine::Ref<engine::GameObject>> jellyfishTransformList;

    engine::Ref<engine::GameObject> _jellyfishRoot;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<TapController> _tapController;
    engine::Ref<engine::GameObject> _initialPositions;
    Data::ShopModel* shopModel = nullptr;
    RandomPointInBox _randomPointInBox;
    engine::Ref<JellyfishDisplayController> _jellyfishDisplayController;
    std::vector<std::int32_t> _randomIndexRemoveCenterList;
    JellyfishScaleCalculator* _jellyfishScaleCalculator = nullptr;
};

}  // namespace Aquarium::Domain
