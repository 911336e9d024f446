/*
 * Hands the footer's buttons to the presenter as plain pointers read from private references.
 * Inject has to run before the getters are of use, and FooterMenuPresenter reads them in its Awake
 * to attach the click handlers.
 */
#pragma once
// The footer's six buttons, taken from the container under their identifiers.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Presentation {

class FooterMenuView : public engine::Component {
public:
    engine::Ref<Framework::Localize> localize;

protected:
    void Inject(engine::Container& container) override;

public:
    // A getter returns null while its reference is empty, so test the result before subscribing,
    // as FooterMenuPresenter::Awake does. That presenter attaches no handler to the cleanup
    // button.
    [[nodiscard]] engine::Button* FeedButton() const { return feedButton.Get(); }
    [[nodiscard]] engine::Button* CleanupButton() const { return cleanupButton.Get(); }
    [[nodiscard]] engine::Button* SettingButton() const { return settingButton.Get(); }
    [[nodiscard]] engine::Button* ShopButton() const { return shopButton.Get(); }
    [[nodiscard]] engine::Button* SkinButton() const { return skinButton.Get(); }
    [[nodiscard]] engine::Button* PointButton() const { return pointButton.Get(); }

private:
    engine::Ref<engine::Button> feedButton;
    engine::Ref<engine::Button> cleanupButton;
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Button> skinButton;
    engine::Ref<engine::Button> pointButton;
};

}  // namespace Aquarium::Presentation
