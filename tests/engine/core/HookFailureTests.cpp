// A component that throws in a lifecycle hook: the failure is logged with the object and the
// component's type, and every other component still gets its calls in the same frame.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "tests/support/ComponentTestAccess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Recorder.h"

using TestSupport::Journal;
using TestSupport::Recorder;

namespace {

// Checks that an exception thrown inside a frame is logged and contained. A component throws from
// one chosen hook while journalling components on the same object and on others record the calls
// they get; counting those entries shows who was still served. The same failure is also provoked
// through a direct call, which must let the exception out, and through a frame callback instead of
// a component.
enum class Hook { Awake, Start, Update, LateUpdate, OnDestroy };

class Thrower : public engine::Component {
public:
    explicit Thrower(Hook hook) : _hook(hook) {}

protected:
    void Awake() override { Maybe(Hook::Awake); }
    void Start() override { Maybe(Hook::Start); }
    void Update() override { Maybe(Hook::Update); }
    void LateUpdate() override { Maybe(Hook::LateUpdate); }
    void OnDestroy() override { Maybe(Hook::OnDestroy); }

private:
    // Throws only for the hook chosen at construction, so the other four overrides run through
    // without effect and each case has a single point of failure.
    void Maybe(Hook h) {
        if (h == _hook) throw std::runtime_error("boom in hook");
    }
    Hook _hook;
};

}  // namespace

TEST(HookFailureTest, AThrowingHookIsLoggedWithObjectAndTypeAndTheOthersStillRun) {
    struct Case {
        Hook hook;
        const char* name;
    };
    for (Case c : {Case{Hook::Awake, "Awake"}, Case{Hook::Start, "Start"}, Case{Hook::Update, "Update"},
                   Case{Hook::LateUpdate, "LateUpdate"}, Case{Hook::OnDestroy, "OnDestroy"}}) {
        SCOPED_TRACE(c.name);
        // Declared outside the runtime's block, so it is still capturing when the runtime is torn
        // down and can be read after that.
        TestSupport::LogCapture log;
        auto journal = std::make_shared<Journal>();
        {
            engine::Runtime rt;
            rt.Scenes().CreateScene("Test");
            engine::GameObject::Create("before")->AddComponent<Recorder>(journal, "before");
            engine::GameObject* broken = engine::GameObject::Create("Broken");
            broken->AddComponent<Thrower>(c.hook);
            broken->AddComponent<Recorder>(journal, "sibling");
            engine::GameObject::Create("after")->AddComponent<Recorder>(journal, "after");
            rt.Step(0.01f);
            rt.Step(0.01f);
            // Reached after two frames, so the sibling has two Updates while the other objects go
            // on to a third. It is also the point where the OnDestroy case throws.
            engine::Object::DestroyImmediate(broken);
            rt.Step(0.01f);

            for (const char* who : {"before", "sibling", "after"}) {
                EXPECT_EQ(TestSupport::CountOf(*journal, std::string(who) + ".Update"),
                          who == std::string("sibling") ? 2 : 3)
                    << who;
                EXPECT_EQ(TestSupport::CountOf(*journal, std::string(who) + ".Start"), 1) << who;
            }
            EXPECT_EQ(TestSupport::CountOf(*journal, "sibling.OnDestroy"), 1);
        }
        const std::string expected = std::string("Thrower.") + c.name + " on 'Broken' threw: boom in hook";
        EXPECT_TRUE(log.HasContaining(expected)) << "expected a line containing: " << expected;
    }
}

TEST(HookFailureTest, AHookCalledDirectlyStillLetsTheErrorReachItsCaller) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Test");
    auto* t = engine::GameObject::Create("Direct")->AddComponent<Thrower>(Hook::Update);
    // The Update error is swallowed inside the frame here; if it escaped Step, the test would end
    // before the direct call.
    rt.Step(0.01f);
    EXPECT_THROW(engine::ComponentTestAccess::Update(*t), std::runtime_error);
}

TEST(HookFailureTest, AThrowingFrameCallbackIsLoggedAndTheRestOfTheFrameRuns) {
    TestSupport::LogCapture log;
    auto journal = std::make_shared<Journal>();
    engine::Runtime rt;
    rt.Scenes().CreateScene("Test");
    engine::GameObject::Create("a")->AddComponent<Recorder>(journal, "a");
    auto broken = rt.AddFrameCallback(engine::FramePhase::AfterUpdate, [] { throw std::runtime_error("timer broke"); });
    int later = 0;
    // The counter reaches 2 only if this callback, in the same phase as the throwing one, runs in
    // both frames.
    auto next = rt.AddFrameCallback(
        engine::FramePhase::AfterUpdate, [&] { ++later; }, 1);
    rt.Step(0.01f);
    rt.Step(0.01f);
    EXPECT_EQ(later, 2);
    EXPECT_EQ(TestSupport::CountOf(*journal, "a.LateUpdate"), 2);
    EXPECT_TRUE(log.HasContaining("AfterUpdate callback threw: timer broke"));
}
