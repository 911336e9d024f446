#pragma once
// The video bonus panel's widgets and fixed texts.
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

class AdditionalPointView : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::Text> captionText;
    engine::Ref<engine::Button> movieButton;
    engine::Ref<engine::Button> closeButton;

protected:
    void Inject(engine::Container& container) override;
    void Awake() override;

public:
    /// Writes the caption and the movie button's label from the text table.
    void WriteTexts();

    [[nodiscard]] engine::Text* CaptionText() const { return captionText.Get(); }
    [[nodiscard]] engine::Button* MovieButton() const { return movieButton.Get(); }
    [[nodiscard]] engine::Button* CloseButton() const { return closeButton.Get(); }

private:
    engine::Ref<Framework::Localize> _localize;
};

}  // namespace Aquarium::Presentation
