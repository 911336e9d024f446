// Rules of the reward dialogs that need no scene: the limit line's line breaks, the daily bonus
// state's guard, and the error a presenter without its view raises.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "game/presentation/AdditionalPointPresenter.h"
#include "game/presentation/DailyBonusStateAction.h"
#include "game/presentation/TreasureBoxDialogPresenter.h"
#include "game/presentation/WelcomeBackPresenter.h"
#include "tests/support/ComponentTestAccess.h"
#include "tests/support/LogCapture.h"

using Aquarium::Presentation::AdditionalPointPresenter;

namespace {

// In these literals \\n is a backslash followed by the letter n, two characters as a format text
// would hold them, and \n is the real line break. A backslash without an n after it stays as it
// is, also at the very end.
TEST(AdditionalPointLimitLine, FillsCountAndLimitAndTurnsEveryBackslashNIntoALineBreak) {
    struct Case {
        std::string format, expected;
    };
    const Case cases[] = {
        {"Today {0}/{1}\\nCome back", "Today 3/5\nCome back"},
        {"\\n{0}\\n\\n{1}", "\n3\n\n5"},
        {"no break {0}", "no break 3"},
        {"a backslash alone \\ and one at the end \\", "a backslash alone \\ and one at the end \\"},
        {"\\\\n", "\\\n"},  // the second backslash and the n make the break
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // With 3 and 5 each {0} becomes 3 and each {1} becomes 5.
        EXPECT_EQ(AdditionalPointPresenter::LimitLine(c.format, 3, 5), c.expected);
    }
}

TEST(DailyBonusStateActionRules, AStateOutsideTheEnumerationIsAnInvalidArgument) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Game");
    auto* action = engine::GameObject::Create("Action")->AddComponent<Aquarium::Presentation::DailyBonusStateAction>();
    using State = Aquarium::Presentation::DailyBonusStateAction::State;
    // The cast makes a value that no enumerator has; setting it is accepted and the error comes at
    // the next Update.
    action->SetState(static_cast<State>(7));
    // Update is called directly, not through a frame of the runtime, so that the exception reaches
    // the test.
    EXPECT_THROW(engine::ComponentTestAccess::Update(*action), std::invalid_argument);
    action->SetState(State::Finish);
    EXPECT_NO_THROW(engine::ComponentTestAccess::Update(*action));
}

TEST(RewardDialogRules, APresenterWithoutItsViewRaisesAnErrorNamingIt) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Game");
    // The capture must exist before the components are added: no frame is stepped here, so the
    // errors are logged during AddComponent.
    TestSupport::LogCapture log;
    engine::GameObject::Create("A")->AddComponent<Aquarium::Presentation::WelcomeBackPresenter>();
    engine::GameObject::Create("B")->AddComponent<Aquarium::Presentation::TreasureBoxDialogPresenter>();
    engine::GameObject::Create("C")->AddComponent<AdditionalPointPresenter>();
    EXPECT_TRUE(log.HasContaining("welcomeBackView の取得に失敗"));
    EXPECT_TRUE(log.HasContaining("treasureBoxDialogView の取得に失敗"));
    // The prefix ties the name to the start of the message, so a longer name that ends in view
    // would not match.
    EXPECT_TRUE(log.HasContaining("threw: view の取得に失敗"));
}

}  // namespace
