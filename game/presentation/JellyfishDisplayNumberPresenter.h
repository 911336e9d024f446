#pragma once
// Steps the number of jellyfish the tank shows between 1 and the owned count of the current
// species (at most 10), wrapping at both ends; applies it at once and stores it per species.
// The species and its count are read again at every opening and every press: the store can put
// another species in the tank between two openings.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Domain {
class JellyfishDisplayController;
}

namespace Aquarium::Presentation {

class JellyfishDisplayNumberView;

class JellyfishDisplayNumberPresenter : public engine::Component {
public:
    static constexpr std::int32_t jellyfishDisplayMin = 1;

    // Set in the scene.
    engine::Ref<JellyfishDisplayNumberView> _view;
    engine::Ref<Domain::JellyfishDisplayController> _jellyfishDisplayController;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

public:
    void OnLeftButton();
    void OnRightButton();
    [[nodiscard]] std::int32_t CurrentNumber() const { return _currentJellyfishDisplayNum; }

private:
    void Refresh();
    void UpdateView();
    void Show();
    [[nodiscard]] std::int32_t MaxNumber() const;

    engine::Ref<SaveDataManager> _saveDataManager;
    std::int32_t _productId = 0;
    std::int32_t _currentJellyfishDisplayNum = 0;
    bool _started = false;
};

}  // namespace Aquarium::Presentation
