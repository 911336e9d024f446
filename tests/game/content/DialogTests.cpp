// Dialogs made from the game's template: which buttons show, what each press runs and removes,
// and what the host remembers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/EscapeCloser.h"
#include "game/presentation/DialogPresenter.h"
#include "game/presentation/DialogView.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using Aquarium::Presentation::DialogPresenter;
using Aquarium::Presentation::DialogView;
using GameSceneTesting::GameScreenHarness;

namespace {

// Outlives the game (bases are destroyed in reverse): dialogs still in the scene at its teardown
// record their end in it.
struct Journal {
    // Each test starts the game, opens dialogs through the host in the game scene, and answers
    // them by a tap or by escape. Handlers attached with Record append to this list, so its order
    // shows which answer ran and when the dialog was destroyed. The host remembers just the latest
    // dialog, and the tests compare that memory with the objects really left in the scene.
    std::vector<std::string> journal;
};

struct DialogTest : testing::Test, Journal, GameScreenHarness {
    DialogTest() { StartGame(); }
    // Looks the host up by object name in the active scene. It is dereferenced unchecked, so the
    // game scene must already be running.
    DialogPresenter& Host() { return *Named("DialogPresenter")->GetComponent<DialogPresenter>(); }
    static DialogView& ViewOf(DialogPresenter* dialog) { return *dialog->GetComponent<DialogView>(); }
    // Uses the state in the hierarchy, so a button under a hidden parent also counts as not shown.
    static bool Shown(engine::Button* b) { return b->GetGameObject().ActiveInHierarchy(); }
    /// Records handler runs in order.
    void Record(DialogPresenter* d, const char* tag) {
        // The lambda keeps the tag pointer and not a copy of the text, so tags must outlive the
        // dialog. String literals do.
        d->onYes.push_back([this, tag] { journal.push_back(std::string(tag) + " yes"); });
        d->onNo.push_back([this, tag] { journal.push_back(std::string(tag) + " no"); });
        d->onDestroyed.push_back([this, tag] { journal.push_back(std::string(tag) + " destroyed"); });
    }
};

TEST_F(DialogTest, TheHostIsTheSingleInstanceAndBoundForInjection) {
    EXPECT_EQ(DialogPresenter::Instance(), &Host());
    EXPECT_EQ(Game().GetContainer().TryResolve<DialogPresenter>(), &Host());
}

TEST_F(DialogTest, AnOkDialogShowsOnlyOkAndItsPressRemovesItWithoutAnyAnswer) {
    DialogPresenter* d = Host().ShowDialog("ようこそ", DialogPresenter::DialogType::OK);
    ASSERT_NE(d, nullptr);
    Record(d, "ok");
    // Lets the new dialog go through a frame before its buttons are read and tapped.
    Frame();
    DialogView& v = ViewOf(d);
    EXPECT_EQ(v.Description()->GetText(), "ようこそ");
    EXPECT_TRUE(Shown(v.OKButton()));
    EXPECT_FALSE(Shown(v.YesButton()));
    EXPECT_FALSE(Shown(v.NoButton()));
    EXPECT_EQ(Host().CurrentDialog(), d);

    TapOn(&v.OKButton()->GetGameObject());
    EXPECT_EQ(CountNamed("DialogCanvas"), 0);
    EXPECT_EQ(Host().CurrentDialog(), nullptr);
    // Yes and no handlers were attached too, so their absence here proves that OK counts as
    // neither answer.
    EXPECT_EQ(journal, (std::vector<std::string>{"ok destroyed"}));
    // Closing with no current dialog has to be harmless, as the host has just forgotten the one
    // that was removed.
    Host().Close();  // nothing to close
}

TEST_F(DialogTest, YesRunsItsHandlersOnceThenTheDialogGoesAndOnDestroyedRunsLast) {
    DialogPresenter* d = Host().ShowDialog("Are you sure?", DialogPresenter::DialogType::YesNo);
    Record(d, "a");
    Frame();
    EXPECT_FALSE(Shown(ViewOf(d).OKButton()));
    EXPECT_TRUE(Shown(ViewOf(d).YesButton()));
    EXPECT_TRUE(Shown(ViewOf(d).NoButton()));
    TapOn(&ViewOf(d).YesButton()->GetGameObject());
    // The exact list also rules out a second yes or a stray no: one press gives one answer, then
    // the destruction.
    EXPECT_EQ(journal, (std::vector<std::string>{"a yes", "a destroyed"}));
    EXPECT_EQ(CountNamed("DialogCanvas"), 0);
}

TEST_F(DialogTest, NoWithoutHandlersOnlyRemovesTheDialog) {
    DialogPresenter* d = Host().ShowDialog("?", DialogPresenter::DialogType::YesNo);
    Frame();
    TapOn(&ViewOf(d).NoButton()->GetGameObject());
    EXPECT_EQ(CountNamed("DialogCanvas"), 0);
    EXPECT_EQ(Host().CurrentDialog(), nullptr);
}

TEST_F(DialogTest, TheHostClosesOnlyTheLastDialogAndAnAnswerOnTheFirstForgetsIt) {
    DialogPresenter* first = Host().ShowDialog("one", DialogPresenter::DialogType::YesNo);
    DialogPresenter* second = Host().ShowDialog("two", DialogPresenter::DialogType::YesNo);
    Record(first, "first");
    Record(second, "second");
    Frame();
    // Dialogs carry the same presenter type as the host, but the closing acts on the dialog a
    // presenter remembers, and this one has opened none.
    second->Close();  // a dialog's own presenter closes nothing
    EXPECT_TRUE(second->GetGameObject().ActiveSelf());

    Host().Close();
    EXPECT_FALSE(second->GetGameObject().ActiveSelf()) << "hidden";
    EXPECT_TRUE(second->GetGameObject().IsAlive()) << "not destroyed";
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());

    // The first dialog still takes its answer although the host last remembered the second,
    // because the tap goes to its own button.
    TapOn(&ViewOf(first).NoButton()->GetGameObject());
    // Nothing from the second dialog appears: being hidden by the host runs neither its answer
    // handlers nor its destroyed handlers.
    EXPECT_EQ(journal, (std::vector<std::string>{"first no", "first destroyed"}));
    EXPECT_EQ(Host().CurrentDialog(), nullptr) << "the host forgets the second one as well";
    // Two were opened and one destroyed, which leaves one. The count includes inactive objects, so
    // the hidden dialog is found.
    EXPECT_EQ(CountNamed("DialogCanvas"), 1) << "the hidden second dialog stays in the scene";
}

TEST_F(DialogTest, EscapeAnswersTheNewestDialogWithNo) {
    DialogPresenter* first = Host().ShowDialog("one", DialogPresenter::DialogType::OK);
    DialogPresenter* second = Host().ShowDialog("two", DialogPresenter::DialogType::YesNo);
    Record(first, "first");
    Record(second, "second");
    Frame();
    // Each call closes one dialog, and the frame after it lets the removal finish before the next
    // topmost one is looked for.
    EXPECT_TRUE(Aquarium::Content::EscapeCloser::CloseTopMost());
    Frame();
    EXPECT_TRUE(Aquarium::Content::EscapeCloser::CloseTopMost());
    Frame();
    // The newest goes first and records a no. The older one is an OK dialog, so escape removes it
    // without any answer, just as its button would.
    EXPECT_EQ(journal, (std::vector<std::string>{"second no", "second destroyed", "first destroyed"}));
    EXPECT_FALSE(Aquarium::Content::EscapeCloser::CloseTopMost()) << "nothing left open";
}

}  // namespace
