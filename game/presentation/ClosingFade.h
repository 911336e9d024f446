#pragma once
// A short fade of a screen as it closes: it stops taking touches at once, its CanvasGroup fades out
// over `seconds`, then the object deactivates. A screen without one closes at once.
// Trap: the object stays active for the length of the fade; ask Closing() rather than ActiveSelf()
// where "is it still open" matters.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Aquarium::Presentation {

class ClosingFade : public engine::Component {
public:
    float seconds = 0.15f;

    /// Starts the fade; an object that is not shown deactivates at once.
    void Begin();
    /// Stops a fade under way: the screen stays shown and takes touches again.
    void Cancel();
    [[nodiscard]] bool Closing() const { return _closing; }

protected:
    void Update() override;

private:
    void Restore();
    bool _closing = false;
};

/// Closes a screen through its ClosingFade when it has one, else deactivates it at once.
void CloseScreen(engine::GameObject& screen);
/// Shows a screen, stopping a closing fade under way.
void ShowScreen(engine::GameObject& screen);

}  // namespace Aquarium::Presentation
