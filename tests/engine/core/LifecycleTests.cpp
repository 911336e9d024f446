// The component lifecycle as the frame loop drives it: when each hook runs, in which order, and
// what happens when objects appear, switch off or are destroyed in the middle of a frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/Recorder.h"

using TestSupport::CountOf;
using TestSupport::Journal;
using TestSupport::Only;
using TestSupport::Recorder;

namespace {

// Drives the runtime one Step at a time and compares the exact list of hook calls with the
// expected one. Add creates an object with a Recorder that writes "label.Hook" entries to the
// shared journal; Frame empties the journal, runs one step and returns what was written. Hooks
// that run outside a step, such as Awake at AddComponent or OnDisable at SetActive, therefore have
// to be read from the journal before the next Frame call wipes them. Tests that change things
// mid-frame do it from a Recorder's onUpdate, with execution orders picking who runs first.
struct LifecycleTest : testing::Test {
    engine::Runtime rt;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    void SetUp() override { rt.Scenes().CreateScene("Test"); }

    Recorder* Add(const std::string& label, int order = 0, engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(label, parent)->AddComponent<Recorder>(journal, label, order);
    }
    // The journal entries written by one Step; FixedUpdate calls only when asked for, since
    // they depend on how the frame times add up.
    Journal Frame(float dt = 0.01f, bool withFixed = false) {
        journal->clear();
        rt.Step(dt);
        Journal out;
        // A filtered copy is returned, so a result stays valid when the next call clears the
        // journal.
        for (auto& e : *journal)
            if (withFixed || e.find(".FixedUpdate") == std::string::npos) out.push_back(e);
        return out;
    }
};

}  // namespace

TEST_F(LifecycleTest, AwakeAndOnEnableRunAtAddComponentThenStartOnceBeforeTheFirstUpdate) {
    Add("a");
    EXPECT_EQ(*journal, (Journal{"a.Inject", "a.Awake", "a.OnEnable"}));
    EXPECT_EQ(Frame(), (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    EXPECT_EQ(Frame(), (Journal{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, AllStartsOfAFrameRunBeforeItsUpdates) {
    Add("a");
    Add("b");
    EXPECT_EQ(Frame(), (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsOnTheNextFrame) {
    Recorder* a = Add("a");
    Frame();  // a starts
    bool added = false;
    a->onUpdate = [&](Recorder&) {
        // onUpdate runs in later frames too; without the flag the last Frame would add another
        // late.
        if (added) return;
        added = true;
        Add("late");
    };
    EXPECT_EQ(Frame(), (Journal{"a.Update", "late.Inject", "late.Awake", "late.OnEnable", "a.LateUpdate"}))
        << "woken at once, but no Start, Update or LateUpdate in the frame it was added";
    EXPECT_EQ(Frame(), (Journal{"late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, ExecutionOrderDecidesTiesThenCreationOrder) {
    // Created out of order on purpose: -5 runs before 0 and 0 before 10, and the two zeros keep
    // the order they were added in.
    Add("late", 10);
    Add("first", -5);
    Add("zeroA", 0);
    Add("zeroB", 0);
    Journal frame = Frame();
    // Starts come before updates, so the first four entries of the frame are the four Start calls.
    EXPECT_EQ(Journal(frame.begin(), frame.begin() + 4),
              (Journal{"first.Start", "zeroA.Start", "zeroB.Start", "late.Start"}));
    EXPECT_EQ(Frame(), (Journal{"first.Update", "zeroA.Update", "zeroB.Update", "late.Update", "first.LateUpdate",
                                "zeroA.LateUpdate", "zeroB.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsAndAwakeRunsOnFirstActivationOnly) {
    engine::GameObject* go = engine::GameObject::Create("a");
    go->SetActive(false);
    // The object is already inactive here, so AddComponent writes nothing to the journal, not even
    // Inject; the whole wake-up waits for SetActive(true).
    Recorder* a = go->AddComponent<Recorder>(journal, "a");
    Frame();
    Frame();
    EXPECT_TRUE(journal->empty()) << "an inactive object is neither awoken nor updated";

    journal->clear();
    go->SetActive(true);
    EXPECT_EQ(*journal, (Journal{"a.Inject", "a.Awake", "a.OnEnable"}));
    EXPECT_EQ(Frame(), (Journal{"a.Start", "a.Update", "a.LateUpdate"}));

    journal->clear();
    go->SetActive(false);
    EXPECT_EQ(*journal, (Journal{"a.OnDisable"}));
    EXPECT_TRUE(Frame().empty());

    journal->clear();
    go->SetActive(true);
    EXPECT_EQ(*journal, (Journal{"a.OnEnable"})) << "no second Awake";
    EXPECT_EQ(Frame(), (Journal{"a.Update", "a.LateUpdate"})) << "no second Start";

    journal->clear();
    a->SetEnabled(false);
    EXPECT_EQ(*journal, (Journal{"a.OnDisable"}));
    EXPECT_TRUE(Frame().empty()) << "a disabled component gets no per-frame calls";
    // Whatever this writes at once is cleared by Frame, so the list below holds the step's own
    // calls, again without a second Start.
    a->SetEnabled(true);
    EXPECT_EQ(Frame(), (Journal{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, AnInactiveParentSilencesItsChildren) {
    Recorder* parent = Add("parent");
    Add("child", 0, &parent->GetTransform());
    Frame();
    journal->clear();
    parent->GetGameObject().SetActive(false);
    EXPECT_EQ(*journal, (Journal{"parent.OnDisable", "child.OnDisable"}));
    EXPECT_TRUE(Frame().empty());
    engine::GameObject* lateChild = engine::GameObject::Create("lateChild", &parent->GetTransform());
    lateChild->AddComponent<Recorder>(journal, "lateChild");
    EXPECT_TRUE(journal->empty()) << "added under an inactive parent: not awoken yet";
    // The waiting child catches up here: parent and child were awoken earlier and get just
    // OnEnable, while lateChild goes through Inject, Awake and OnEnable after them.
    parent->GetGameObject().SetActive(true);
    EXPECT_EQ(*journal, (Journal{"parent.OnEnable", "child.OnEnable", "lateChild.Inject", "lateChild.Awake",
                                 "lateChild.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    // Order 5 against the killer's -5 puts the victim's Update after the killer's in the same
    // frame, so the test can tell whether a pending Destroy still lets it run.
    Recorder* victim = Add("victim", 5);
    engine::Ref<Recorder> ref(victim);
    Frame();
    bool aliveRightAfterDestroy = false;
    Add("killer", -5)->onUpdate = [&](Recorder&) {
        // The killer lives on and runs again in the last Frame, when the ref is empty and must not
        // be dereferenced.
        if (!ref) return;
        engine::Object::Destroy(&ref->GetGameObject());
        aliveRightAfterDestroy = static_cast<bool>(ref);
    };
    Journal frame = Frame();
    EXPECT_TRUE(aliveRightAfterDestroy);
    EXPECT_EQ(Only(frame, "victim."),
              (Journal{"victim.Update", "victim.LateUpdate", "victim.OnDisable", "victim.OnDestroy"}));
    EXPECT_FALSE(ref) << "empty once the frame is over";
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("victim"), nullptr);
    EXPECT_TRUE(Only(Frame(), "victim.").empty());
}

TEST_F(LifecycleTest, DestroyImmediateFromAnotherUpdateEmptiesRefsAtOnceAndStopsAllCalls) {
    Recorder* victim = Add("victim", 5);
    engine::Ref<Recorder> ref(victim);
    engine::Ref<engine::GameObject> objectRef(&victim->GetGameObject());
    Frame();
    bool emptyAtOnce = false;
    Add("killer", -5)->onUpdate = [&](Recorder&) {
        if (!ref) return;
        engine::Object::DestroyImmediate(&ref->GetGameObject());
        // Read inside the callback, since after the frame even a deferred Destroy would have
        // emptied both refs.
        emptyAtOnce = !ref && !objectRef;
    };
    Journal frame = Frame();
    EXPECT_TRUE(emptyAtOnce);
    EXPECT_EQ(Only(frame, "victim."), (Journal{"victim.OnDisable", "victim.OnDestroy"}))
        << "no Update or LateUpdate after DestroyImmediate";
    EXPECT_TRUE(Only(Frame(), "victim.").empty());
}

TEST_F(LifecycleTest, DestroyImmediateOfItselfInsideItsOwnUpdate) {
    Recorder* self = Add("self");
    Add("other");
    engine::Ref<Recorder> ref(self);
    Frame();
    std::string labelAfterwards;
    // The callback destroys the component whose Update is running, so the call returns into an
    // object that no longer counts as alive. The frame loop then has to skip its LateUpdate and
    // still go on to other.
    self->onUpdate = [&](Recorder& me) {
        engine::Object::DestroyImmediate(&me.GetGameObject());
        labelAfterwards = me.Label();  // the object's memory lives until the frame ends
    };
    Journal frame = Frame();
    EXPECT_EQ(labelAfterwards, "self");
    EXPECT_FALSE(ref);
    EXPECT_EQ(frame, (Journal{"self.Update", "self.OnDisable", "self.OnDestroy", "other.Update", "other.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    Recorder* a = Add("a");
    engine::GameObject& go = a->GetGameObject();
    engine::Object::DestroyImmediate(a);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(go.IsAlive());
    EXPECT_EQ(CountOf(*journal, "a.OnDestroy"), 1);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsWholeSubtree) {
    Recorder* parent = Add("parent");
    Recorder* child = Add("child", 0, &parent->GetTransform());
    Recorder* grandchild = Add("grandchild", 0, &child->GetTransform());
    Recorder* bystander = Add("bystander");
    // The refs are made while the three are alive; the raw pointers can't be asked afterwards
    // whether their components still exist.
    std::vector<engine::Ref<Recorder>> refs{parent, child, grandchild};
    engine::Object::Destroy(&parent->GetGameObject());
    Journal frame = Frame();
    for (auto& label : {"parent", "child", "grandchild"}) {
        EXPECT_EQ(CountOf(frame, std::string(label) + ".OnDestroy"), 1) << label;
        EXPECT_EQ(engine::GameObject::Find(label), nullptr) << label;
    }
    for (auto& r : refs) EXPECT_FALSE(r);
    EXPECT_EQ(rt.Scenes().ActiveScene().Objects(), (std::vector<engine::GameObject*>{&bystander->GetGameObject()}));
}

TEST_F(LifecycleTest, DestroyWithADelayWaitsThatMuchGameTime) {
    engine::Ref<Recorder> ref(Add("a"));
    engine::Object::Destroy(&ref->GetGameObject(), 0.5f);
    // 0.125 is exact in binary, so the sum has no rounding: 0.375 s after three frames and exactly
    // 0.5 s after the fourth.
    for (int frame = 1; frame <= 3; ++frame) {
        rt.Step(0.125f);
        ASSERT_TRUE(ref) << "still alive after frame " << frame;
    }
    rt.Step(0.125f);
    EXPECT_FALSE(ref) << "destroyed at the end of the frame that reaches 0.5 s";
    EXPECT_EQ(CountOf(*journal, "a.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DestroyingTwiceOrAfterDestroyImmediateIsHarmless) {
    engine::Ref<Recorder> ref(Add("a"));
    engine::GameObject* go = &ref->GetGameObject();
    engine::Object::Destroy(go);
    // This one comes due after the object has died: the 2 s step below passes its one second, and
    // it must not cause a second OnDestroy.
    engine::Object::Destroy(go, 1.0f);
    engine::Object::DestroyImmediate(go);
    rt.Step(0.01f);
    rt.Step(2.0f);
    EXPECT_EQ(CountOf(*journal, "a.OnDestroy"), 1);
}

TEST_F(LifecycleTest, FixedUpdateRunsInStepsOfTwentyMillisecondsBeforeUpdate) {
    Add("a");
    int physics = 0;
    auto sub = rt.AddFrameCallback(engine::FramePhase::Physics, [&] { ++physics; });
    Frame(0.1f, true);  // starts it: no FixedUpdate before Start
    physics = 0;
    Journal frame = Frame(0.1f, true);
    // 0.1 s holds five steps of 0.02 s, and the Physics phase runs once per step. The FixedUpdate
    // calls fill entries 0 to 4, which makes entry 5 the Update.
    EXPECT_EQ(CountOf(frame, "a.FixedUpdate"), 5);
    EXPECT_EQ(physics, 5);
    EXPECT_EQ(frame.back(), "a.LateUpdate");
    EXPECT_EQ(frame[5], "a.Update") << "all fixed steps come before Update";

    // 0.01 s is half a step, so the first frame runs none and the second completes it to 0.02 s.
    EXPECT_EQ(CountOf(Frame(0.01f, true), "a.FixedUpdate"), 0);
    EXPECT_EQ(CountOf(Frame(0.01f, true), "a.FixedUpdate"), 1) << "leftover time carries over";
    int total = 0;
    for (int i = 0; i < 60; ++i) total += static_cast<int>(CountOf(Frame(1.0f / 60, true), "a.FixedUpdate"));
    EXPECT_EQ(total, 50) << "one second of frames gives 50 fixed steps";
}

TEST_F(LifecycleTest, FramePhasesRunInTheirDocumentedOrder) {
    Add("a");
    // Gets Start out of the way so that the list below holds per-frame calls alone.
    Frame();
    std::vector<std::unique_ptr<engine::Subscription>> subs;
    auto note = [&](engine::FramePhase phase, const char* name, int order = 0) {
        // The handle must outlive this lambda, since dropping it removes the callback.
        subs.push_back(std::make_unique<engine::Subscription>(rt.AddFrameCallback(
            phase, [this, name] { journal->push_back(name); }, order)));
    };
    // Registered nearly backwards, so the expected sequence can come from the phases and, within
    // Render, from the order numbers 1 and 2, but not from registration.
    note(engine::FramePhase::EndOfFrame, "endOfFrame");
    note(engine::FramePhase::Render, "render2", 2);
    note(engine::FramePhase::Render, "render1", 1);
    note(engine::FramePhase::AfterUpdate, "afterUpdate");
    note(engine::FramePhase::Physics, "physics");
    note(engine::FramePhase::Input, "input");
    EXPECT_EQ(Frame(0.02f, true), (Journal{"input", "a.FixedUpdate", "physics", "a.Update", "afterUpdate",
                                           "a.LateUpdate", "render1", "render2", "endOfFrame"}));
    subs.clear();  // dropping the handles removes the callbacks
    EXPECT_EQ(Frame(0.001f), (Journal{"a.Update", "a.LateUpdate"}));
}
