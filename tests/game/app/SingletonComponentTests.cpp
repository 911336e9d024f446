// How single-instance components are found, made on demand, forgotten, and refused once the app
// has begun to quit.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/save/SaveDataManager.h"
#include "game/util/SingletonComponent.h"
#include "tests/support/TempDir.h"

namespace {

// Passes itself as the template argument, so the remembered instance belongs to this type and is
// not shared with Other.
class Probe : public Aquarium::SingletonComponent<Probe> {
public:
    // The object made on demand takes its name from this string, as in "Tests.Probe (singleton)";
    // the tests look for that exact name.
    static constexpr const char* FullTypeName = "Tests.Probe";
};

// A second type, used to show that asking for one leaves the other's instance alone, and that
// quitting also stops a type nobody has asked for.
class Other : public Aquarium::SingletonComponent<Other> {
public:
    static constexpr const char* FullTypeName = "Tests.Other";
};

// Asks for a Probe while the app quits, after the Probe itself has heard the quit.
class QuitWatcher : public engine::Component {
public:
    // Held by the test rather than the watcher, so the results can be read after Shutdown without
    // touching the component.
    struct Findings {
        bool asked = false;
        bool probeStillExisted = false;
        // A non-null marker that is never dereferenced: a null found later must have been written
        // by the quit callback, not left over from the start.
        Probe* got = reinterpret_cast<Probe*>(1);
    };
    // Probe sets no order of its own, so this number is what puts the watcher's callback behind
    // it.
    QuitWatcher() { SetExecutionOrder(100); }
    // Must be set before the quit, as the callback writes through it unchecked.
    Findings* out = nullptr;
    // A Ref turns false once its component is destroyed, which a raw pointer could not show.
    engine::Ref<Probe> probe;

protected:
    void OnApplicationQuit() override {
        out->asked = true;
        out->probeStillExisted = static_cast<bool>(probe);
        out->got = Probe::Instance();
    }
};

// Scenes A and B build nothing, so loading B serves only to replace A, and what a test finds in A
// is what it put there.
struct SingletonTest : testing::Test {
    engine::Runtime rt;
    void SetUp() override {
        rt.Scenes().Register("A", [](engine::SceneBuild&) {});
        rt.Scenes().Register("B", [](engine::SceneBuild&) {});
        rt.Scenes().LoadScene("A");
    }
    // Objects of every loaded scene.
    size_t ObjectCount() {
        size_t n = 0;
        for (engine::Scene* s : rt.Scenes().LoadedScenes()) n += s->Objects().size();
        return n;
    }
    Probe* AddProbe(const std::string& name) { return engine::GameObject::Create(name)->AddComponent<Probe>(); }
};

}  // namespace

TEST_F(SingletonTest, TwoInASceneYieldTheFirstAndCreateNothing) {
    Probe* first = AddProbe("first");
    AddProbe("second");
    // Counted once both probes exist, so an extra object made by Instance() would raise the
    // number.
    size_t before = ObjectCount();
    EXPECT_EQ(Probe::Instance(), first);
    EXPECT_EQ(Probe::Instance(), first);
    EXPECT_EQ(ObjectCount(), before);
    EXPECT_EQ(engine::GameObject::Find("Tests.Probe (singleton)"), nullptr);
}

TEST_F(SingletonTest, AnInactiveOneIsNotFound) {
    Probe* hidden = AddProbe("hidden");
    // Switches off the whole object; the search passes it over, and a new Probe is made although
    // one already exists.
    hidden->GetGameObject().SetActive(false);
    Probe* made = Probe::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, hidden);
    EXPECT_EQ(made->GetGameObject().Name(), "Tests.Probe (singleton)");
}

TEST_F(SingletonTest, NoneAnywhereMakesOneThatSurvivesASceneChange) {
    Probe* made = Probe::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "Tests.Probe (singleton)");
    // Living in the persistent scene is what lets it outlast the load of B below.
    EXPECT_EQ(&made->GetGameObject().GetScene(), &rt.Scenes().PersistentScene());
    EXPECT_TRUE(made->IsActiveAndEnabled()) << "woken like any component";
    EXPECT_EQ(Probe::Instance(), made) << "made once";
    // Taken before the load, because comparing raw pointers alone would not reveal that the
    // component had been destroyed.
    engine::Ref<Probe> ref(made);
    rt.Scenes().LoadScene("B");
    rt.Step(0.01f);
    EXPECT_TRUE(ref);
    EXPECT_EQ(Probe::Instance(), made);
    // Asked for between two Probe checks, so an instance slot shared by both types would make the
    // next line fail.
    EXPECT_NE(Other::Instance(), nullptr) << "each type has its own instance";
    EXPECT_EQ(Probe::Instance(), made);
}

TEST_F(SingletonTest, TheSaveStoreIsNamedAfterItsFullTypeName) {
    TestSupport::TempDir dir;
    engine::SaveFile save(dir / "save.db");
    engine::Preferences prefs(dir / "prefs.db");
    // Bound by address before the first Instance() call, since that call is what makes the
    // component.
    rt.ProjectContainer().BindInstance<engine::SaveFile>(&save);
    rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
    Aquarium::SaveDataManager* store = Aquarium::SaveDataManager::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetGameObject().Name(), "Aquarium.SaveDataManager (singleton)");
    engine::Ref<Aquarium::SaveDataManager> ref(store);
    rt.Scenes().LoadScene("B");
    EXPECT_TRUE(ref) << "survives the change to the game scene";
    // The test's locals are destroyed before the fixture's runtime, so leaving shutdown to the
    // runtime's destructor would let it run with pointers to dead stores.
    rt.Shutdown();  // before the stores go out of scope
}

TEST_F(SingletonTest, AFoundOneLivesAndDiesWithItsScene) {
    engine::Ref<Probe> found(AddProbe("inScene"));
    EXPECT_EQ(Probe::Instance(), found.Get());
    // Unlike one made on demand, this Probe sits in scene A and goes with it.
    rt.Scenes().LoadScene("B");
    EXPECT_FALSE(found);
    Probe* next = Probe::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetGameObject().Name(), "Tests.Probe (singleton)") << "nothing left to find: one is made";
}

TEST_F(SingletonTest, DestroyForgetsButLeavesTheComponentRunning) {
    Probe* first = AddProbe("first");
    ASSERT_EQ(Probe::Instance(), first);
    // Clears only the remembered instance; the object and its component are untouched.
    Probe::Destroy();
    EXPECT_TRUE(first->IsAlive());
    EXPECT_TRUE(first->IsActiveAndEnabled());
    AddProbe("second");
    EXPECT_EQ(Probe::Instance(), first) << "searched again, the same one is found first";
    EXPECT_EQ(engine::GameObject::Find("Tests.Probe (singleton)"), nullptr);
}

TEST_F(SingletonTest, DestroyingAComponentOfTheTypeForgetsTheInstance) {
    Probe* first = AddProbe("first");
    Probe* spare = AddProbe("spare");
    ASSERT_EQ(Probe::Instance(), first);
    // Immediate destruction, so the next line can ask again without a frame in between.
    engine::Object::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(Probe::Instance(), spare) << "the destroyed one is forgotten and the next found";
    engine::Object::DestroyImmediate(&spare->GetGameObject());
    Probe* made = Probe::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "Tests.Probe (singleton)");
}

TEST_F(SingletonTest, NoInstanceOnceTheAppBeganToQuit) {
    Probe* probe = AddProbe("probe");
    ASSERT_EQ(Probe::Instance(), probe);
    QuitWatcher::Findings findings;
    auto* watcher = engine::GameObject::Create("watcher")->AddComponent<QuitWatcher>();
    watcher->probe = probe;
    watcher->out = &findings;
    rt.Shutdown();
    ASSERT_TRUE(findings.asked);
    EXPECT_TRUE(findings.probeStillExisted) << "the component still exists while quitting";
    EXPECT_EQ(findings.got, nullptr);
    EXPECT_TRUE(Probe::ApplicationIsQuitting());
    EXPECT_EQ(Probe::Instance(), nullptr);
    // Taken after Shutdown, so it shows that the refused request left no object behind.
    size_t before = ObjectCount();
    EXPECT_EQ(Other::Instance(), nullptr) << "a type never asked for is not made after shutdown either";
    EXPECT_EQ(ObjectCount(), before);
}

// Uses no fixture because it needs two runtimes, one after the other: the quitting flag and the
// remembered instance belong to the type, so they could carry over from the first to the second.
TEST(SingletonRuntimeTest, AFreshRuntimeHandsOutInstancesAgain) {
    {
        engine::Runtime first;
        first.Scenes().CreateScene("Test");
        ASSERT_NE(Probe::Instance(), nullptr);
        first.Shutdown();
        ASSERT_EQ(Probe::Instance(), nullptr);
    }
    engine::Runtime second;
    second.Scenes().CreateScene("Test");
    // Checked before Instance() is called, so the flag must have been cleared by then and not by
    // the request itself.
    EXPECT_FALSE(Probe::ApplicationIsQuitting());
    Probe* made = Probe::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsAlive()) << "not the first runtime's forgotten instance";
}
