#pragma once
// One store row's widgets, set in the row template "Prefabs/UI/Shop/ProductContent".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Presentation {

class ProductContentView : public engine::Component {
public:
    enum class CurrencyImageIndex : int { Diamond = 0, Heart = 1 };

    engine::Ref<Framework::Localize> _localize;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> detailText;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<engine::GameObject> price;
    engine::Ref<engine::Text> changeButtonText;
    engine::Ref<engine::GameObject> _jellyfishNumberUI;
    engine::Ref<engine::Text> _jellyfishNumberText;
    engine::Ref<engine::Button> _jellyfishSelectButton;
    engine::Ref<engine::Text> _jellyfishSelectButtonText;
    std::vector<engine::Ref<engine::GameObject>> _priceTypeImage;

    void Initialize(Framework::Localize* localize);
    /// Shows the icon of the currency and hides the others.
    void ShowCurrencyTypeImage(CurrencyImageIndex index);
    void HidePrice();
    /// Disables the purchase button's own label.
    void HideButtonText();
    /// The in-use label ("SelectButton").
    void ShowSelectedButtonText();
    /// The switch-to-this label ("ChangeButton").
    void ShowChangeButtonText();
    /// The bought label ("PurchasedButton") on a visible purchase button.
    void ShowPurchasedButtonText();

    [[nodiscard]] engine::Text* ButtonText() const { return buttonText.Get(); }
    [[nodiscard]] engine::Text* NameText() const { return nameText.Get(); }
    [[nodiscard]] engine::Text* PriceText() const { return priceText.Get(); }
    [[nodiscard]] engine::Text* DetailText() const { return detailText.Get(); }
    [[nodiscard]] engine::Button* PurchaseButton() const { return purchaseButton.Get(); }
    [[nodiscard]] engine::GameObject* JellyfishNumberUi() const { return _jellyfishNumberUI.Get(); }
    [[nodiscard]] engine::Text* JellyfishNumberText() const { return _jellyfishNumberText.Get(); }
    [[nodiscard]] engine::Button* JellyfishSelectButton() const { return _jellyfishSelectButton.Get(); }
    [[nodiscard]] engine::Text* JellyfishSelectButtonText() const { return _jellyfishSelectButtonText.Get(); }
    /// The price group, or nullptr.
    [[nodiscard]] engine::GameObject* Price() const { return price.Get(); }
    [[nodiscard]] engine::Text* ChangeButtonText() const { return changeButtonText.Get(); }

private:
    void ShowChangeLabel(const char* key);
};

}  // namespace Aquarium::Presentation
