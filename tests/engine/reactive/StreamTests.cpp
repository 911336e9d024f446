// Subjects, reactive properties and subscription handles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"

TEST(SubjectTest, DeliversToObserversInSubscriptionOrder) {
    engine::Subject<int> s;
    std::vector<std::string> got;
    auto a = s.Subscribe([&](int v) { got.push_back("a" + std::to_string(v)); });
    auto b = s.Subscribe([&](int v) { got.push_back("b" + std::to_string(v)); });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

// The value 1 reaches a, which removes b and adds late, and then self, which removes itself. An
// observer added during a delivery waits for the next value, so 2 goes to a and late, the two that
// remain.
TEST(SubjectTest, ChangesDuringDeliveryAreSafe) {
    engine::Subject<int> s;
    std::vector<std::string> got;
    // Declared ahead of the subscriptions so that the handlers can capture the handles they
    // dispose or fill.
    engine::Subscription b, late, self;
    auto a = s.Subscribe([&](int v) {
        got.push_back("a" + std::to_string(v));
        if (v == 1) {
            b.Dispose();  // removed before its turn: hears nothing more, not even this value
            late = s.Subscribe([&](int w) { got.push_back("late" + std::to_string(w)); });
        }
    });
    b = s.Subscribe([&](int v) { got.push_back("b" + std::to_string(v)); });
    self = s.Subscribe([&](int v) {
        got.push_back("self" + std::to_string(v));
        self.Dispose();  // its own function object must survive the removal
    });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "self1", "a2", "late2"}));
    EXPECT_EQ(s.ObserverCount(), 2u);
}

TEST(SubjectTest, AnObserverMayDestroyTheSubjectItListensTo) {
    auto s = std::make_unique<engine::Subject<int>>();
    int later = 0;
    // This destroys the subject while its own OnNext is still running, so the delivery must not
    // touch the subject's members afterwards.
    auto first = s->Subscribe([&](int) { s.reset(); });  // e.g. a handler that closes the emitter's owner
    auto second = s->Subscribe([&](int) { ++later; });
    s->OnNext(1);
    EXPECT_EQ(s, nullptr);
    // Leaves open whether observers later in the same delivery still hear the value; they may hear
    // it at most once.
    EXPECT_LE(later, 1);
    first.Dispose();  // disposing after the subject is gone is harmless
}

TEST(SubscriptionTest, DisconnectsOnceWhenDroppedDisposedOrReplaced) {
    engine::Subject<> s;
    int calls = 0;
    {
        auto scoped = s.Subscribe([&](const engine::Unit&) { ++calls; });
        s.OnNext({});
        EXPECT_TRUE(scoped.IsActive());
    }
    s.OnNext({});
    EXPECT_EQ(calls, 1) << "dropping the handle unsubscribes";

    int disposals = 0;
    engine::Subscription h([&] { ++disposals; });
    h.Dispose();
    // A second Dispose does nothing, so the count stays at 1.
    h.Dispose();
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(disposals, 1);

    engine::Subscription moved([&] { ++disposals; });
    engine::Subscription target([&] { disposals += 10; });
    // Replacing runs the old action at once: 1 + 10 = 11. The action moved in has not run yet and
    // adds its 1 only when target is disposed, giving 12.
    target = std::move(moved);  // the old one is disposed, the new one carried over
    EXPECT_EQ(disposals, 11);
    target.Dispose();
    EXPECT_EQ(disposals, 12);
}

// Subscribing delivers 3 at once, and setting an equal value is silent, so only 4 and 5 follow.
// The second 5 in the list comes from the forced notification.
TEST(ReactivePropertyTest, SubscribeHearsTheCurrentValueThenOnlyChanges) {
    engine::ReactiveProperty<int> p(3);
    std::vector<int> got;
    auto sub = p.Subscribe([&](int v) { got.push_back(v); });
    p.SetValue(3);
    p.SetValue(4);
    p.SetValue(4);
    p.SetValue(5);
    p.SetValueAndForceNotify(5);
    EXPECT_EQ(got, (std::vector<int>{3, 4, 5, 5}));
    std::vector<int> changes;
    // Unlike Subscribe, this does not deliver the current 5, so the first value heard is 6.
    auto onlyChanges = p.SubscribeChanges([&](int v) { changes.push_back(v); });
    p.SetValue(6);
    EXPECT_EQ(changes, (std::vector<int>{6}));
    EXPECT_EQ(p.Value(), 6);
}
