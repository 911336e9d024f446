#pragma once
// The selector of how many jellyfish the tank shows: two arrows and the number.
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

class JellyfishDisplayNumberView : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::Button> _leftButton;
    engine::Ref<engine::Button> _rightButton;
    engine::Ref<engine::Text> _displayNumberText;
    engine::Ref<engine::Text> _captionText;

protected:
    void Inject(engine::Container& container) override;

public:
    /// Injection: keeps the text lookup.
    void Construct(Framework::Localize& localize);

protected:
    /// Writes the caption of "JellyfishNumberLabelText".
    void Awake() override;

public:
    [[nodiscard]] engine::Button* LeftButton() const { return _leftButton.Get(); }
    [[nodiscard]] engine::Button* RightButton() const { return _rightButton.Get(); }
    [[nodiscard]] engine::Text* DisplayNumberText() const { return _displayNumberText.Get(); }

private:
    engine::Ref<Framework::Localize> _localize;
};

}  // namespace Aquarium::Presentation
