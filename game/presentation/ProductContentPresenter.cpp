/*
 * Fills one store row from the shop model and the save data, and carries out what its two buttons
 * ask for. Awake finds the view and wires the buttons, then Initialize must supply the
 * collaborators before a press or a redraw has any effect. UpdateView looks the product up afresh,
 * writes its texts by category and leaves the purchase button's state to SetButton. Presses go
 * through the domain actions, and the row's events are raised only when such an action reports
 * Done.
 */
#include "game/presentation/ProductContentPresenter.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/CreatureChanger.h"
#include "game/domain/PlayerActions.h"
#include "game/domain/ShopModel.h"
#include "game/framework/GameSounds.h"
#include "game/framework/Localize.h"
#include "game/framework/SoundManager.h"
#include "game/presentation/ProductContentView.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Presentation {
namespace {

// Lets callers pass a widget that the row template leaves unset; the value is then dropped.
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// An id without an index has no select button in UpdateView and is refused by OnSelectButton, so a
// new species needs its case here before it can be chosen.
std::optional<std::int32_t> ProductContentPresenter::SpeciesIndexOf(std::int32_t id) {
    switch (id) {
        case 1:
            return 1;
        case 8:
            return 2;
        case 9:
            return 3;
        default:
            return std::nullopt;
    }
}

// A missing view is fatal, while a missing button only leaves that action unwired. The handlers
// capture this, so each subscription is handed to Own.
void ProductContentPresenter::Awake() {
    view = GetComponent<ProductContentView>();
    if (!view) throw std::runtime_error("productContentView の取得に失敗");
    if (engine::Button* buy = view->PurchaseButton())
        Own(buy->OnClick().Subscribe([this](auto&) { OnPurchaseButton(); }));
    if (engine::Button* select = view->JellyfishSelectButton())
        Own(select->OnClick().Subscribe([this](auto&) { OnSelectButton(); }));
}

// May be called again to point the row at another product. The id and the collaborators are stored
// before the shop model is checked, because UpdateView reads them from the members.
void ProductContentPresenter::Initialize(std::int32_t id, Data::ShopModel* shopModel, SaveDataManager* saveDataManager,
                                         Domain::CreatureChanger* creatureChanger, Framework::Localize* localize,
                                         Domain::BackgroundChanger* backgroundChanger) {
    _shopModel = shopModel;
    _saveDataManager = saveDataManager;
    _creatureChanger = creatureChanger;
    _localize = localize;
    _backgroundChanger = backgroundChanger;
    if (view) view->Initialize(localize);
    productId = id;
    if (!_shopModel) {
        engine::Log::Error("ShopModel is null");
        return;
    }
    UpdateView();
}

// Runs at set-up and after each successful purchase. It keeps no copy of the product, so counts,
// prices and use are read again each time. A category or currency outside the handled ones throws
// part way, with the texts before that point already written.
void ProductContentPresenter::UpdateView() {
    if (!_shopModel || !view || !_saveDataManager) return;
    std::optional<Data::ShopParam> product = _shopModel->GetProduct(productId);
    if (!product) {
        engine::Log::Error("Error productId= " + std::to_string(productId) + " is not found");
        return;
    }
    std::string name = _localize ? _localize->GetText(product->name) : product->name;
    // The catalogue's own words, in the player's language where the text table has them.
    auto translated = [&](const std::string& text) {
        if (!_localize || text.empty()) return text;
        std::string local = _localize->GetText(text);
        return local.empty() ? text : local;
    };
    // Activates the detail object before writing, so the text appears even if the template has it
    // switched off. The jellyfish case writes its detail without this step.
    auto showDetail = [&](const std::string& text) {
        if (!view->DetailText()) return;
        view->DetailText()->GetGameObject().SetActive(true);
        view->DetailText()->SetText(text);
    };
    auto setOwnedCount = [&](bool shown) {
        if (view->JellyfishNumberUi()) view->JellyfishNumberUi()->SetActive(shown);
    };
    engine::Button* select = view->JellyfishSelectButton();
    // Hidden first for every category, so only the jellyfish case below has to turn it back on and
    // a redraw can't leave an old button showing.
    if (select) select->GetGameObject().SetActive(false);
    switch (product->categoryId) {
        case Category::Jellyfish: {
            SetText(view->NameText(), name);
            SetText(view->DetailText(), translated(product->detail));
            setOwnedCount(true);
            std::int32_t owned = _saveDataManager->GetJellyfishNum(productId);
            SetText(view->JellyfishNumberText(), std::to_string(owned));
            // Needs both a copy in the save data and a species index. With product 8 and two
            // owned, the index is 2 and the button shows; with none owned it stays hidden.
            if (select && owned > 0 && SpeciesIndexOf(productId)) {
                select->GetGameObject().SetActive(true);
                bool inUse = _saveDataManager->LoadCurrentCreatureProductId() == productId;
                SetText(view->JellyfishSelectButtonText(),
                        _localize ? _localize->GetText(inUse ? "SelectButton" : "ChangeButton") : "");
            }
            break;
        }
        case Category::BGM:
            SetText(view->NameText(), name);
            showDetail(translated("BGM"));
            setOwnedCount(false);
            break;
        case Category::Background:
            SetText(view->NameText(), name);
            showDetail(translated("Background"));
            setOwnedCount(false);
            break;
        case Category::Diamond:
            // The payload field is printed as the amount here: a name "Gem" with the payload "50"
            // gives "Gem x 50". The detail text is left as it was.
            SetText(view->NameText(), name + " x " + product->prefabFileName);
            setOwnedCount(false);
            break;
        default:
            throw std::invalid_argument("categoryId " + std::to_string(static_cast<int>(product->categoryId)));
    }
    SetText(view->PriceText(), std::to_string(product->price));
    switch (product->currencyType) {
        case CurrencyType::Diamond:
            view->ShowCurrencyTypeImage(ProductContentView::CurrencyImageIndex::Diamond);
            break;
        case CurrencyType::Heart:
            view->ShowCurrencyTypeImage(ProductContentView::CurrencyImageIndex::Heart);
            break;
        default:
            throw std::invalid_argument("currencyType " + std::to_string(static_cast<int>(product->currencyType)));
    }
    // Comes last, after the price is written, because SetButton may hide the price group again.
    SetButton(*product, _shopModel->IsPurchased(productId));
}

// Being in use outranks being bought, and both hide the price; nothing here shows it again, which
// relies on rows never going back to unbought. For a background with payload "2", a saved index of
// 2 gives the in-use label, while index 1 gives the change label if it is bought and the purchase
// label with its price if not. A bought diamond product isn't selectable, so it falls through to
// the last branch.
void ProductContentPresenter::SetButton(const Data::ShopParam& product, bool purchased) {
    bool inUse = false, selectable = false;
    switch (product.categoryId) {
        case Category::Jellyfish:
            selectable = true;
            SetText(view->ButtonText(), _localize ? _localize->GetText("PurchaseButton") : "");
            break;
        case Category::BGM:
            // Without a saved track the comparison is with an empty string, so a product that
            // names a file isn't marked as in use.
            inUse = product.prefabFileName == _saveDataManager->GetCurrentBGM().value_or("");
            selectable = true;
            break;
        case Category::Background:
            // The saved index is turned into text and compared with the payload, so the payload
            // must be written as plain decimal digits to match.
            inUse = product.prefabFileName == std::to_string(_saveDataManager->LoadBackgroundIndex());
            selectable = true;
            break;
        case Category::Diamond:
            break;
    }
    if (inUse) {
        view->HidePrice();
        view->HideButtonText();
        view->ShowSelectedButtonText();
    } else if (purchased && selectable) {
        view->HidePrice();
        view->HideButtonText();
        view->ShowChangeButtonText();
    } else if (!purchased) {
        SetText(view->ButtonText(), _localize ? _localize->GetText("PurchaseButton") : "");
    } else {
        SetText(view->ButtonText(), _localize ? _localize->GetText("PurchasedButton") : "");
        view->HidePrice();
        view->HideButtonText();
        view->ShowPurchasedButtonText();
    }
}

// One button serves two purposes: it buys while the product is unbought, and afterwards selects a
// track or background. The product is looked up at press time, and an unknown id is ignored.
void ProductContentPresenter::OnPurchaseButton() {
    if (!_shopModel || !_saveDataManager) return;
    std::optional<Data::ShopParam> product = _shopModel->GetProduct(productId);
    if (!product) return;
    if (!_shopModel->IsPurchased(productId)) {
        // Checked before Purchase, so a category value above Diamond throws without anything being
        // spent.
        if (static_cast<int>(product->categoryId) > static_cast<int>(Category::Diamond))
            throw std::invalid_argument("categoryId " + std::to_string(static_cast<int>(product->categoryId)));
        Purchase(*product);
        return;
    }
    switch (product->categoryId) {
        // Jellyfish are counted, so a further press buys another one instead of selecting;
        // selection has its own button.
        case Category::Jellyfish:
            Purchase(*product);
            break;
        case Category::BGM:
            // The choice goes to the save data first, and playback and the event follow only if
            // that is Done. The row isn't redrawn here; listeners of OnChanged learn of the
            // switch.
            if (Domain::SelectTrack(*_saveDataManager, product->prefabFileName) != Domain::ActionOutcome::Done) return;
            if (auto* sound = Framework::SoundManager::Instance()) sound->PlayBGM(product->prefabFileName, true);
            _changed.OnNext({});
            break;
        case Category::Background: {
            // The payload is text and must parse as a number before it can be an index; otherwise
            // the press is logged and the save data stays untouched.
            std::optional<std::int32_t> n = Domain::PayloadNumber(*product);
            if (!n) {
                engine::Log::Error("Background payload is not a number: " + product->prefabFileName);
                return;
            }
            if (Domain::SelectBackground(*_saveDataManager, *n) != Domain::ActionOutcome::Done) return;
            if (_backgroundChanger) _backgroundChanger->ChangeBackground(*n);
            _changed.OnNext({});
            break;
        }
        case Category::Diamond:
            break;
    }
}

void ProductContentPresenter::Purchase(const Data::ShopParam& product) {
    // Not enough money or hearts, or a once-only product already bought: the press does nothing.
    if (Domain::Purchase(*_saveDataManager, product) != Domain::ActionOutcome::Done) return;
    // The row is redrawn before the event goes out, so listeners already find it showing the new
    // count or label.
    Framework::PlayGameSound(Framework::BuySoundName);
    UpdateView();
    _purchased.OnNext({});
}

// Translates the product id to a species index before saving, so product 9 is stored through index
// 3. The tank is changed only after the save data accepts the choice, since Change takes no
// argument.
void ProductContentPresenter::OnSelectButton() {
    std::optional<std::int32_t> index = SpeciesIndexOf(productId);
    if (!index || !_saveDataManager) {
        engine::Log::Error("OnSelectButton: productId " + std::to_string(productId) + " is not a species");
        return;
    }
    if (Domain::SelectSpecies(*_saveDataManager, *index) != Domain::ActionOutcome::Done) return;
    if (_creatureChanger) _creatureChanger->Change();
    _changed.OnNext({});
}

}  // namespace Aquarium::Presentation
