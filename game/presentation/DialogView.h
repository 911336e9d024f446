#pragma once
// The widgets of one dialog, set in the dialog template.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Aquarium::Presentation {

class DialogView : public engine::Component {
public:
    // Set in the template.
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> noButton;

    /// The message text; nullptr when the template lacks it.
    [[nodiscard]] engine::Text* Description() const { return description.Get(); }
    [[nodiscard]] engine::Button* OKButton() const { return okButton.Get(); }
    [[nodiscard]] engine::Image* Background() const { return _background.Get(); }
    [[nodiscard]] engine::Button* YesButton() const { return yesButton.Get(); }
    [[nodiscard]] engine::Button* NoButton() const { return noButton.Get(); }
};

}  // namespace Aquarium::Presentation
