#pragma once
// Keeps the header's figures current: once a second, and at once whenever the money, the hearts,
// the food eaten or the water change. The species name changes only when a store row reports a
// change; until then it keeps the text the scene gave it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Data {
class ShopModel;
}
namespace Aquarium::Domain {
class Creature;
}
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Presentation {

class HeaderMenuView;
class StoreView;

class HeaderMenuPresenter : public engine::Component {
public:
    /// Seconds between the periodic refreshes.
    static constexpr double UpdateIntervalTime = 1.0;

    // Set in the scene.
    engine::Ref<Framework::Localize> localize;
    engine::Ref<SaveDataManager> _saveDataManager;

protected:
    void Inject(engine::Container& container) override;
    /// Takes the view of its own object; throws std::runtime_error naming it when there is none.
    void Awake() override;
    void Start() override;
    void Update() override;

public:
    /// Both refresh the header; the argument is not used.
    void UpdateViewByEatFeedNum(std::int32_t eatFeedNum);
    void UpdateViewByCleanWaterTime();

private:
    void UpdateView();
    void OnMoneyUpdated() { UpdateView(); }
    void OnFeedUpdated() { UpdateView(); }
    void OnCreatureChanged();

    engine::Ref<HeaderMenuView> _headerMenuView;
    engine::Ref<Domain::Creature> _creature;
    engine::Ref<StoreView> _storeView;
    Data::ShopModel* _shopModel = nullptr;
    float _elapsedTime = 0.0f;
};

}  // namespace Aquarium::Presentation
