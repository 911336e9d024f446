/*
 * Hands the welcome-back presenter its buttons and the texts it changes. The getters return
 * whatever pointer the engine::Ref holds, so a caller has to test it for null, as the presenter
 * does.
 */
#pragma once
// The welcome-back dialog's widgets and fixed texts.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Presentation {

class WelcomeBackView : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::Button> collectButton;
    engine::Ref<engine::Button> collectDoubleButton;
    // The presenter swaps this label between its loading text and the localised one as the advert
    // becomes ready.
    engine::Ref<engine::Text> collectDoubleButtonText;
    engine::Ref<engine::Text> earnedCoinText;

protected:
    void Inject(engine::Container& container) override;
    void Awake() override;

public:
    [[nodiscard]] engine::Button* CollectButton() const { return collectButton.Get(); }
    [[nodiscard]] engine::Button* CollectDoubleButton() const { return collectDoubleButton.Get(); }
    [[nodiscard]] engine::Text* CollectDoubleButtonText() const { return collectDoubleButtonText.Get(); }
    [[nodiscard]] engine::Text* EarnedCoinText() const { return earnedCoinText.Get(); }

private:
    engine::Ref<Framework::Localize> _localize;
    // Has no getter, so the presenter cannot reach the caption; it is this class's own to fill.
    engine::Ref<engine::Text> captionText;
};

}  // namespace Aquarium::Presentation
