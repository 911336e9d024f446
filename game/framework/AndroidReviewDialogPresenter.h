#pragma once
// The three-button review dialog: review in the store, send feedback through the web form, or
// decline. Any button marks the prompts completed (whether or not a link opened) and hides the
// dialog's object. The object is hidden until Show; the buttons are bound when it first wakes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace VelmarFramework {

class Review;

class AndroidReviewDialogView;

class AndroidReviewDialogPresenter : public engine::Component {
public:
    /// The store link; replaced by the link passed to Show.
    std::string storeUrl;
    /// The feedback-form page, a setting.
    std::string requestUrl;

protected:
    /// Looks up the view on the same object and binds its buttons.
    void Awake() override;

public:
    /// Shows the dialog's object with the store link; `review` receives the answer.
    void Show(const std::string& link, Review& review);

    void OnRequestButton();
    void OnReviewButton();
    void OnNotReviewButton();

private:
    void Complete();
    engine::Ref<AndroidReviewDialogView> _view;
    engine::Ref<Review> _review;
};

}  // namespace VelmarFramework
