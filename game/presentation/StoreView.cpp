/*
 * Builds the store list and keeps its figures in step with the rows. Inject hands the
 * collaborators to Construct; Initialize then clears the old rows, makes one per enabled ShopData
 * entry through CreateProduct and writes the header. From there the rows drive the view: a
 * purchase leads to OnPurchased, which refreshes the header, and a change of use leads to
 * OnChanged, which tells outside listeners and redraws the list.
 */
#include "game/presentation/StoreView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "game/domain/CreatureChanger.h"
#include "game/domain/ShopData.h"
#include "game/domain/ShopModel.h"
#include "game/framework/Localize.h"
#include "game/presentation/ProductContentPresenter.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Presentation {

void StoreView::Inject(engine::Container& container) {
    // Optional bindings: UpdateHeader leaves the collection label alone when nothing is bound.
    collectionText = container.TryResolve<engine::Text>("CollectionText");
    collectionLabel = container.TryResolve<engine::Text>("CollectionLabel");
    Construct(SaveDataManager::Instance(), container.TryResolve<Data::ShopData>(),
              container.TryResolve<Data::ShopModel>(), container.TryResolve<Domain::CreatureChanger>());
}

void StoreView::Construct(SaveDataManager* save, Data::ShopData* shop, Data::ShopModel* model,
                          Domain::CreatureChanger* creatures) {
    _saveDataManager = save;
    shopData = shop;
    _shopModel = model;
    _creatureChanger = creatures;
}

void StoreView::Initialize() {
    engine::Log::Info("StoreView.Initialize");
    if (engine::GameObject* content = Content.Get()) {
        // The old rows go at the end of the frame (a press may be under way on one of them);
        // hidden now, so neither the draw nor a touch finds them meanwhile.
        for (engine::Transform* row : content->GetTransform().Children()) {
            row->GetGameObject().SetActive(false);
            engine::Object::Destroy(&row->GetGameObject());
        }
    }
    // The replaced rows live on until the end of the frame, so the view lets go of their
    // subscriptions and references before it collects the new ones.
    _rowSubscriptions.clear();
    products.clear();
    if (shopData)
        for (const Data::ShopParam& entry : shopData->Data())
            if (entry.enable) CreateProduct(entry.productId);
    UpdateHeader();
}

engine::Transform* StoreView::SetChild(engine::Transform* parent, const engine::Template& child, const std::string&) {
    engine::GameObject* copy = child.Instantiate(parent);
    return copy ? &copy->GetTransform() : nullptr;
}

void StoreView::CreateProduct(std::int32_t productId) {
    engine::Log::Info("<color=yellow>CreateProduct productId=" + std::to_string(productId) + "</color>");
    auto rowTemplate = engine::Resources::LoadTemplate(ProductContentTemplatePath);
    if (!rowTemplate || !Content) {
        engine::Log::Error(std::string("StoreView: no row template at ") + ProductContentTemplatePath);
        return;
    }
    engine::Transform* row = SetChild(&Content->GetTransform(), *rowTemplate, "");
    // A row counts once its ProductContentPresenter is found; without it nothing is named,
    // subscribed or added to products.
    auto* presenter = row ? row->GetGameObject().GetComponent<ProductContentPresenter>() : nullptr;
    if (!presenter) return;
    // Scripts and tests find a row by its product: "Product10".
    row->GetGameObject().SetName("Product" + std::to_string(productId));
    presenter->Initialize(productId, _shopModel, _saveDataManager.Get(), _creatureChanger.Get(), _localize.Get(),
                          _backgroundChanger.Get());
    _rowSubscriptions.push_back(presenter->OnPurchased().Subscribe([this](auto&) { OnPurchased(); }));
    _rowSubscriptions.push_back(presenter->OnChanged().Subscribe([this](auto&) { OnChanged(); }));
    products.emplace_back(presenter);
}

std::int32_t StoreView::CollectionRate() const {
    // The last test also keeps the division below from a zero divisor. With 3 creatures bought and
    // 8 products, 3 * 100 / 8 gives 37.
    if (!shopData || !_shopModel || shopData->ProductNum() == 0) return 0;
    return _shopModel->GetPurchasedCreatureCount() * 100 / shopData->ProductNum();
}

void StoreView::UpdateHeader() {
    if (coinNum && _saveDataManager) coinNum->SetText(std::to_string(_saveDataManager->GetMoney()));
    if (collectionLabel)
        collectionLabel->SetText(_localize
                                     ? _localize->GetFormat("ShopCollectionText", {std::to_string(CollectionRate())})
                                     : std::to_string(CollectionRate()));
}

// Has the displayed jellyfish numbers updated before the header takes up the new money and
// collection rate.
void StoreView::OnPurchased() {
    if (_creatureChanger) _creatureChanger->UpdateDisplayNumberOfJellyfishes();
    UpdateHeader();
}

// Outside listeners hear of it first; then the whole list is redrawn, since a change in one row
// can alter what another has to show.
void StoreView::OnChanged() {
    _creatureChanged.OnNext({});
    for (auto& row : products)
        if (row) row->UpdateView();
}

}  // namespace Aquarium::Presentation
