/*
 * Switches the row's widgets on and off for the presenter and tolerates unset references. The
 * selected, change and purchased labels share one text widget, so the last call decides what it
 * says. Initialize should come before them, since without a text lookup that widget is left empty.
 */
#include "game/presentation/ProductContentView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/Localize.h"

namespace Aquarium::Presentation {

void ProductContentView::Initialize(Framework::Localize* localize) { _localize = localize; }

void ProductContentView::ShowCurrencyTypeImage(CurrencyImageIndex index) {
    // The enum value is the position in the list: Heart (1) shows entry 1 and hides the rest.
    for (size_t i = 0; i < _priceTypeImage.size(); ++i)
        if (engine::GameObject* icon = _priceTypeImage[i].Get())
            icon->SetActive(static_cast<int>(i) == static_cast<int>(index));
}

void ProductContentView::HidePrice() {
    if (price) price->SetActive(false);
}

void ProductContentView::HideButtonText() {
    if (buttonText) buttonText->SetEnabled(false);
}

void ProductContentView::ShowChangeLabel(const char* key) {
    if (!changeButtonText) return;
    // The object and its text component are switched separately, so both are turned on to make the
    // label visible.
    changeButtonText->GetGameObject().SetActive(true);
    changeButtonText->SetEnabled(true);
    changeButtonText->SetText(_localize ? _localize->GetText(key) : std::string());
}

void ProductContentView::ShowSelectedButtonText() { ShowChangeLabel("SelectButton"); }
void ProductContentView::ShowChangeButtonText() { ShowChangeLabel("ChangeButton"); }

void ProductContentView::ShowPurchasedButtonText() {
    if (purchaseButton) purchaseButton->GetGameObject().SetActive(true);
    ShowChangeLabel("PurchasedButton");
}

}  // namespace Aquarium::Presentation
