// "debug NAME" lines press the debug panel's operation of that name on their frame.
#include <gtest/gtest.h>

#include "engine/core/DebugPanel.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputScript.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(InputScriptDebug, PressesTheNamedOperationOnItsFrame) {
    TestSupport::LogCapture log;
    engine::Runtime rt;
    int presses = 0;
    engine::DebugOption op;
    op.name = "Money +10000";  // names may hold spaces: the rest of the line is the name
    op.run = [&presses] { ++presses; };
    auto registration = rt.Service<engine::DebugPanel>().Register({op});

    auto script = engine::InputScript::Parse("3 debug Money +10000\n3 debug  Money +10000 \n5 debug Nothing\n");
    ASSERT_EQ(script.Commands().size(), 3u);
    EXPECT_EQ(script.Commands()[0].action, engine::InputScript::Action::Debug);
    EXPECT_EQ(script.Commands()[1].name, "Money +10000");
    EXPECT_EQ(script.LastFrame(), 5) << "a press has no release frame";

    script.ApplyFrame(2);
    EXPECT_EQ(presses, 0);
    script.ApplyFrame(3);
    EXPECT_EQ(presses, 2);
    script.ApplyFrame(5);
    EXPECT_TRUE(log.HasContaining("line 3: no debug operation named \"Nothing\" on frame 5"));

    EXPECT_THROW(engine::InputScript::Parse("1 debug\n"), engine::InputScriptError);
}

}  // namespace
