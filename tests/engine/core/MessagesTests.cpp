// Named messages to the components of a named object: who receives, in which order, and what a
// message with nobody to receive it does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Messages.h"
#include "tests/support/LogCapture.h"

namespace {

using Calls = std::vector<std::string>;

// Sends messages by object name and method name and checks who was called, in which order, and
// what count comes back. A Listener registers one handler in its constructor, which appends
// "label:text" to the fixture's calls vector, so that vector shows receivers and order at once.
// Plain registers nothing and stands for components that can't receive.
class Listener : public engine::Component, public engine::MessageReceiver {
public:
    Listener(Calls* calls, std::string label, std::string method = "onAppLovinEventReceived") {
        // calls is kept as a plain pointer, so the vector has to exist whenever a message arrives;
        // label is copied into the handler.
        RegisterMessage(std::move(method),
                        [calls, label](const std::string& text) { calls->push_back(label + ":" + text); });
    }
};

class Plain : public engine::Component {};

struct MessagesTest : testing::Test {
    engine::Runtime rt;
    TestSupport::LogCapture log;
    Calls calls;
    void SetUp() override { rt.Scenes().CreateScene("Test"); }
};

}  // namespace

TEST_F(MessagesTest, ReachesEveryComponentOfTheNamedObjectThatHandlesTheMethodInComponentOrder) {
    auto* target = engine::GameObject::Create("AppLovinAdsManager");
    target->AddComponent<Listener>(&calls, "first");
    target->AddComponent<Plain>();
    target->AddComponent<Listener>(&calls, "other", "somethingElse");
    target->AddComponent<Listener>(&calls, "second");
    engine::GameObject::Create("Decoy")->AddComponent<Listener>(&calls, "decoy");

    // The result counts the handlers that ran: other is registered under another method and Decoy
    // is another object, so neither adds to the 2.
    EXPECT_EQ(engine::SendMessage("AppLovinAdsManager", "onAppLovinEventReceived", "LOADEDREWARDED"), 2u);
    EXPECT_EQ(calls, (Calls{"first:LOADEDREWARDED", "second:LOADEDREWARDED"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MessagesTest, NoObjectOrNoReceiverIsAWarningAndNothingRuns) {
    auto* hidden = engine::GameObject::Create("Hidden");
    // Has a matching handler, so the 0 below comes from the object being inactive and not from a
    // missing receiver.
    hidden->AddComponent<Listener>(&calls, "hidden");
    hidden->SetActive(false);
    engine::GameObject::Create("Deaf")->AddComponent<Plain>();

    EXPECT_EQ(engine::SendMessage("Nobody", "onAppLovinEventReceived", "x"), 0u);
    EXPECT_EQ(engine::SendMessage("Hidden", "onAppLovinEventReceived", "x"), 0u);  // inactive objects are not found
    EXPECT_EQ(engine::SendMessage("Deaf", "onAppLovinEventReceived", "x"), 0u);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(log.Lines().size(), 3u);
    for (auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Warning) << line.text;
    EXPECT_TRUE(log.Has("SendMessage onAppLovinEventReceived: no active object named \"Nobody\""));
    EXPECT_TRUE(log.Has("SendMessage onAppLovinEventReceived has no receiver on \"Deaf\""));
}

TEST_F(MessagesTest, AHandlerMayDestroyItsObjectsOtherReceiversOrUnregisterItself) {
    auto* target = engine::GameObject::Create("Target");
    auto* first = target->AddComponent<Listener>(&calls, "first");
    auto* second = target->AddComponent<Listener>(&calls, "second");
    // Registering the same name again replaces the constructor's handler; with both in place,
    // first would appear twice for one message.
    first->RegisterMessage("onAppLovinEventReceived", [&](const std::string& text) {
        calls.push_back("first:" + text);
        first->UnregisterMessage("onAppLovinEventReceived");
        // The lambda still uses its captures after unregistering itself, so the dispatch has to
        // keep the running handler alive. second is destroyed before its turn and isn't counted,
        // hence 1; after that no handler is left, hence 0.
        engine::Object::DestroyImmediate(second);
    });

    EXPECT_EQ(engine::SendMessage("Target", "onAppLovinEventReceived", "a"), 1u);
    EXPECT_EQ(engine::SendMessage("Target", "onAppLovinEventReceived", "b"), 0u);
    EXPECT_EQ(calls, (Calls{"first:a"}));
}
