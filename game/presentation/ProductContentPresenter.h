#pragma once
// One store row's rules: what the row shows for what the player owns and uses, and what its
// buttons buy or select. Rows only move towards "bought" and "in use" (nothing is ever un-bought).
//
// The species select button is shown on rows of species the player owns, so that any bought
// species can be put in the tank; it is hidden on the others.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"
#include "game/domain/ShopParam.h"

namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Data {
class ShopModel;
}
namespace Aquarium::Domain {
class BackgroundChanger;
class CreatureChanger;
}  // namespace Aquarium::Domain
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Presentation {

class ProductContentView;

class ProductContentPresenter : public engine::Component {
protected:
    /// Takes the view of its own object and wires the purchase and select buttons.
    void Awake() override;

public:
    /// Takes the collaborators, hands `localize` to the view and draws the row. Without a shop
    /// model it logs "ShopModel is null" and draws nothing.
    void Initialize(std::int32_t productId, Data::ShopModel* shopModel, SaveDataManager* saveDataManager,
                    Domain::CreatureChanger* creatureChanger, Framework::Localize* localize,
                    Domain::BackgroundChanger* backgroundChanger);
    /// Redraws the row.
    void UpdateView();

    /// Raised after a purchase.
    [[nodiscard]] engine::Observable<engine::Unit> OnPurchased() {
        return engine::Observable<engine::Unit>(_purchased);
    }
    /// Raised after the track, the background or the species in use changed through this row.
    [[nodiscard]] engine::Observable<engine::Unit> OnChanged() { return engine::Observable<engine::Unit>(_changed); }

    [[nodiscard]] std::int32_t ProductId() const { return productId; }
    [[nodiscard]] ProductContentView* View() const { return view.Get(); }

    /// The species index of a jellyfish product (1 -> 1, 8 -> 2, 9 -> 3); nullopt for any other id.
    static std::optional<std::int32_t> SpeciesIndexOf(std::int32_t productId);

    void OnPurchaseButton();
    void OnSelectButton();

private:
    void SetButton(const Data::ShopParam& product, bool purchased);
    void Purchase(const Data::ShopParam& product);

    engine::Ref<Domain::BackgroundChanger> _backgroundChanger;
    engine::Ref<Domain::CreatureChanger> _creatureChanger;
    engine::Ref<Framework::Localize> _localize;
    engine::Ref<SaveDataManager> _saveDataManager;
    Data::ShopModel* _shopModel = nullptr;
    std::int32_t productId = 0;
    engine::Ref<ProductContentView> view;
    engine::Subject<engine::Unit> _purchased;
    engine::Subject<engine::Unit> _changed;
};

}  // namespace Aquarium::Presentation
