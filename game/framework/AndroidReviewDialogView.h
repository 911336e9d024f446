#pragma once
// The review dialog's widgets: three buttons set in the scene. Texts and layout belong to the scene.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace VelmarFramework {

class AndroidReviewDialogView : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::Button> _requestButton;
    engine::Ref<engine::Button> _reviewButton;
    engine::Ref<engine::Button> _notReviewButton;

    /// The feedback-form button.
    [[nodiscard]] engine::Button* RequestButton() const { return _requestButton.Get(); }
    /// The store-review button.
    [[nodiscard]] engine::Button* ReviewButton() const { return _reviewButton.Get(); }
    /// The decline button.
    [[nodiscard]] engine::Button* NotReviewButton() const { return _notReviewButton.Get(); }
};

}  // namespace VelmarFramework
