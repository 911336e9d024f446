#pragma once
// OK and Yes/No message boxes. One DialogPresenter in the game scene is the host; every dialog on
// screen is a copy of the template "Prefabs/UI/Dialog/DialogCanvas", which carries its own
// DialogPresenter and DialogView. ShowDialog on the host returns the copy's presenter: callers add
// their reactions to its onYes / onNo / onDestroyed right away (buttons only act when pressed, so
// handlers added in the same frame are in time).
//
// A button press destroys the dialog (at the end of the frame) and makes the host forget the dialog
// it showed last, even when the pressed dialog is an older one. Close() on the host only hides the
// last dialog; it stays in the scene, inactive. Close() on a dialog's own presenter does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/util/SingletonComponent.h"

namespace engine {
class Template;
}

namespace Aquarium::Presentation {

class DialogView;

class DialogPresenter : public SingletonComponent<DialogPresenter> {
public:
    static constexpr const char* FullTypeName = "Aquarium.Presentation.GameScene.DialogPresenter";
    static constexpr const char* TemplatePath = "Prefabs/UI/Dialog/DialogCanvas";

    enum class DialogType : int { OK = 0, YesNo = 1 };
    using Callbacks = std::vector<std::function<void()>>;

    /// Run when Yes is pressed on this dialog, before it is destroyed.
    Callbacks onYes;
    /// Run when No is pressed on this dialog, before it is destroyed.
    Callbacks onNo;
    /// Run when this presenter's object is destroyed, for whatever reason.
    Callbacks onDestroyed;

    /// On a dialog: its view, set in the template. On the host: the view of the dialog shown last.
    engine::Ref<DialogView> _dialogView;

    /// Shows a new dialog with the text and the buttons of the type; returns the dialog's own
    /// presenter, or nullptr when the template is missing. Call it on the host.
    DialogPresenter* ShowDialog(const std::string& description, DialogType dialogType);
    /// Hides (does not destroy) the dialog shown last by this presenter, if any.
    void Close();

    /// On the host: the dialog shown last, or nullptr.
    [[nodiscard]] DialogPresenter* CurrentDialog() const { return _dialogPresenter.Get(); }

protected:
    void Start() override;
    /// Runs onDestroyed. Unlike other single-instance types, a dialog's end leaves the instance alone.
    void OnDestroy() override;

public:
    /// Forgets the cached template (tests that register another one).
    static void ResetTemplateCache();

private:
    static void Answer(const engine::Ref<DialogPresenter>& host, DialogPresenter* dialog,
                       Callbacks DialogPresenter::*callbacks);

    engine::Ref<DialogPresenter> _dialogPresenter;
    static std::shared_ptr<const engine::Template>& TemplateCache();
};

}  // namespace Aquarium::Presentation
