#pragma once
// Opens and closes the store screen (its own object) and keeps its money figure current, also
// while the screen is hidden.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::Presentation {

class StoreView;

class StorePresenter : public engine::Component {
protected:
    void Inject(engine::Container& container) override;
    /// Takes the view of its own object (throws naming it when missing), wires the back button and
    /// the money notification.
    void Awake() override;

public:
    /// Shows the screen and rebuilds it.
    void Show();
    /// Hides the screen.
    void Hide();
    [[nodiscard]] StoreView* View() const { return storeView.Get(); }

private:
    void Initialize();

    engine::Ref<StoreView> storeView;
    engine::Ref<SaveDataManager> _saveDataManager;
};

}  // namespace Aquarium::Presentation
