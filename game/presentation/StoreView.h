#pragma once
// The store screen's list and figures: one row per enabled catalogue entry under Content, the
// money and the collection rate, and the relay of the rows' events. Every Initialize rebuilds
// all rows.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"

namespace engine {
class Button;
class GameObject;
class Template;
class Text;
class Transform;
}  // namespace engine
namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Data {
class ShopData;
class ShopModel;
}  // namespace Aquarium::Data
namespace Aquarium::Domain {
class BackgroundChanger;
class CreatureChanger;
}  // namespace Aquarium::Domain
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Presentation {

class ProductContentPresenter;

class StoreView : public engine::Component {
public:
    static constexpr const char* ProductContentTemplatePath = "Prefabs/UI/Shop/ProductContent";

    // Set in the scene.
    engine::Ref<engine::Text> coinNum;
    engine::Ref<Framework::Localize> _localize;
    engine::Ref<engine::Button> backButton;
    engine::Ref<Domain::BackgroundChanger> _backgroundChanger;
    engine::Ref<engine::GameObject> Content;

protected:
    /// Takes the widgets bound as "CollectionText" / "CollectionLabel" and the collaborators.
    void Inject(engine::Container& container) override;

public:
    /// Rebuilds every row and the header figures.
    void Initialize();
    /// A copy of child under parent, keeping the copy's own placement; the name is not used.
    static engine::Transform* SetChild(engine::Transform* parent, const engine::Template& child,
                                       const std::string& name);

    /// Raised when any row reports a change of what is in use.
    [[nodiscard]] engine::Observable<engine::Unit> OnCreatureChanged() {
        return engine::Observable<engine::Unit>(_creatureChanged);
    }
    /// Purchased catalogue entries x 100 / catalogue size, remainder dropped; 0 for an empty catalogue.
    [[nodiscard]] std::int32_t CollectionRate() const;

    [[nodiscard]] engine::Text* CoinNum() const { return coinNum.Get(); }
    [[nodiscard]] engine::Button* BackButton() const { return backButton.Get(); }
    [[nodiscard]] engine::Text* CollectionText() const { return collectionText.Get(); }
    [[nodiscard]] const std::vector<engine::Ref<ProductContentPresenter>>& Products() const { return products; }

    /// For scenes and tests that wire by hand.
    void Construct(SaveDataManager* save, Data::ShopData* shop, Data::ShopModel* model,
                   Domain::CreatureChanger* creatures);

private:
    void CreateProduct(std::int32_t productId);
    void UpdateHeader();
    void OnPurchased();
    void OnChanged();

    engine::Ref<engine::Text> collectionText;
    engine::Ref<engine::Text> collectionLabel;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<Data::ShopData> shopData;
    Data::ShopModel* _shopModel = nullptr;
    engine::Ref<Domain::CreatureChanger> _creatureChanger;
    std::vector<engine::Ref<ProductContentPresenter>> products;
    std::vector<engine::Subscription> _rowSubscriptions;
    engine::Subject<engine::Unit> _creatureChanged;
};

}  // namespace Aquarium::Presentation
