/*
 * Gives the dialog's presenter access to its buttons and texts. The getters return the plain
 * pointer behind an engine::Ref, so a caller has to test it for null, as the presenter does.
 */
#pragma once
// The treasure box dialog's widgets and fixed texts.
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

class TreasureBoxDialogView : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::Text> watchMovieButtonText;

protected:
    void Inject(engine::Container& container) override;
    void Awake() override;

public:
    [[nodiscard]] engine::Button* DiscardButton() const { return discardButton.Get(); }
    [[nodiscard]] engine::Button* WatchMovieButton() const { return watchMovieButton.Get(); }
    [[nodiscard]] engine::Text* DialogText() const { return dialogText.Get(); }
    [[nodiscard]] engine::Text* WatchMovieButtonText() const { return watchMovieButtonText.Get(); }

private:
    engine::Ref<Framework::Localize> localize;
    // Private and without setters: Inject and Awake are the places in this class that can fill
    // them, unlike watchMovieButtonText above, which the scene sets.
    engine::Ref<engine::Button> discardButton;
    engine::Ref<engine::Button> watchMovieButton;
    engine::Ref<engine::Text> dialogText;
};

}  // namespace Aquarium::Presentation
