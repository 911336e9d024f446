/*
 * Connects the dialog's three buttons to link opening and to the Review that asked. Awake binds
 * the buttons found on the view, Show stores the link and the Review, and each button handler ends
 * in Complete, which reports the answer and hides the object.
 */
#include "game/framework/AndroidReviewDialogPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/device/LinkOpener.h"
#include "engine/ui/Button.h"
#include "game/framework/AndroidReviewDialogView.h"
#include "game/framework/Review.h"

namespace VelmarFramework {

void AndroidReviewDialogPresenter::Awake() {
    _view = GetComponent<AndroidReviewDialogView>();
    AndroidReviewDialogView* view = _view.Get();
    if (!view) return;
    // A button left unset in the scene is skipped; the others are still bound.
    if (view->RequestButton()) Own(view->RequestButton()->OnClick().Subscribe([this](auto&) { OnRequestButton(); }));
    if (view->ReviewButton()) Own(view->ReviewButton()->OnClick().Subscribe([this](auto&) { OnReviewButton(); }));
    if (view->NotReviewButton())
        Own(view->NotReviewButton()->OnClick().Subscribe([this](auto&) { OnNotReviewButton(); }));
}

void AndroidReviewDialogPresenter::Show(const std::string& link, Review& review) {
    GetGameObject().SetActive(true);
    storeUrl = link;
    _review = &review;
}

void AndroidReviewDialogPresenter::OnRequestButton() {
    engine::LinkOpener::Open(requestUrl);
    Complete();
}

void AndroidReviewDialogPresenter::OnReviewButton() {
    engine::LinkOpener::Open(storeUrl);
    Complete();
}

void AndroidReviewDialogPresenter::OnNotReviewButton() { Complete(); }

void AndroidReviewDialogPresenter::Complete() {
    // The Review may be unset or gone; the dialog is hidden all the same.
    if (Review* review = _review.Get()) review->DoneReview();
    GetGameObject().SetActive(false);
}

}  // namespace VelmarFramework
