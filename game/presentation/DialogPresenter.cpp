/*
 * Builds message boxes from a shared template and routes their button presses. ShowDialog
 * instantiates a copy, sets its text and buttons, subscribes the clicks and returns the copy's
 * presenter, to which the caller attaches handlers. A press goes through Answer, which runs the
 * matching handlers, destroys the copy and clears the host's pointer. The same class serves as
 * host and as dialog, so the meaning of its fields depends on which object holds it.
 */
#include "game/presentation/DialogPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/DialogView.h"

namespace Aquarium::Presentation {
namespace {

void Run(const DialogPresenter::Callbacks& callbacks) {
    // A copy: a handler may add to the list it runs from.
    DialogPresenter::Callbacks copy = callbacks;
    for (auto& fn : copy)
        if (fn) fn();
}

void SetButtonActive(engine::Button* button, bool active) {
    if (button) button->GetGameObject().SetActive(active);
}

}  // namespace

// One cache for all presenters, held in a function-local static and filled by the first
// ShowDialog. A failed load leaves it empty, so the next call tries again.
std::shared_ptr<const engine::Template>& DialogPresenter::TemplateCache() {
    static std::shared_ptr<const engine::Template> cache;
    return cache;
}

void DialogPresenter::ResetTemplateCache() { TemplateCache().reset(); }

// Each copy has its own Start too, so a dialog's own presenter begins with no dialog to close.
void DialogPresenter::Start() { _dialogPresenter = nullptr; }

void DialogPresenter::OnDestroy() { Run(onDestroyed); }

DialogPresenter* DialogPresenter::ShowDialog(const std::string& description, DialogType dialogType) {
    if (!TemplateCache()) TemplateCache() = engine::Resources::LoadTemplate(TemplatePath);
    if (!TemplateCache()) {
        engine::Log::Error(std::string("DialogPresenter.ShowDialog: no template at ") + TemplatePath);
        return nullptr;
    }
    engine::GameObject* copy = TemplateCache()->Instantiate();
    auto* dialog = copy ? copy->GetComponent<DialogPresenter>() : nullptr;
    DialogView* view = copy ? copy->GetComponent<DialogView>() : nullptr;
    if (!dialog || !view) {
        engine::Log::Error("DialogPresenter.ShowDialog: the template lacks its DialogPresenter or DialogView");
        return nullptr;
    }
    // The host tracks just one dialog. An earlier one that is still open stays on screen and its
    // buttons still work, but Close and CurrentDialog no longer reach it.
    _dialogPresenter = dialog;
    _dialogView = view;
    if (engine::Text* text = view->Description()) text->SetText(description);

    switch (dialogType) {
        case DialogType::OK:
            // All three buttons are switched explicitly, so the result does not depend on which of
            // them the template leaves active.
            SetButtonActive(view->OKButton(), true);
            SetButtonActive(view->YesButton(), false);
            SetButtonActive(view->NoButton(), false);
            if (view->OKButton())
                dialog->Own(view->OKButton()->OnClick().Subscribe(
                    [host = engine::Ref<DialogPresenter>(this), dialog](auto&) { Answer(host, dialog, nullptr); }));
            break;
        case DialogType::YesNo:
            SetButtonActive(view->OKButton(), false);
            SetButtonActive(view->YesButton(), true);
            SetButtonActive(view->NoButton(), true);
            if (view->YesButton())
                dialog->Own(
                    view->YesButton()->OnClick().Subscribe([host = engine::Ref<DialogPresenter>(this), dialog](auto&) {
                        Answer(host, dialog, &DialogPresenter::onYes);
                    }));
            if (view->NoButton())
                dialog->Own(
                    view->NoButton()->OnClick().Subscribe([host = engine::Ref<DialogPresenter>(this), dialog](auto&) {
                        Answer(host, dialog, &DialogPresenter::onNo);
                    }));
            break;
    }
    copy->SetActive(true);
    return dialog;
}

// The member pointer picks which handler list of the dialog to run: onYes, onNo, or null for OK,
// which has none. Handlers run first, so they still find the dialog alive and, if it was the last
// one shown, as the host's current dialog.
void DialogPresenter::Answer(const engine::Ref<DialogPresenter>& host, DialogPresenter* dialog,
                             Callbacks DialogPresenter::*callbacks) {
    // The subscription belongs to the dialog, so `dialog` is alive here; the host may be gone.
    if (callbacks) Run(dialog->*callbacks);
    engine::Object::Destroy(&dialog->GetGameObject());
    if (host) host->_dialogPresenter = nullptr;
}

void DialogPresenter::Close() {
    // Hiding leaves the pointer set, so CurrentDialog still returns the hidden dialog until a
    // button press or a newer dialog replaces it.
    if (DialogPresenter* dialog = _dialogPresenter.Get()) dialog->GetGameObject().SetActive(false);
}

}  // namespace Aquarium::Presentation
