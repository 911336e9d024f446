// Scenes, injection, templates and the application-wide moments (pause, quit, shutdown).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "tests/support/Recorder.h"

using TestSupport::CountOf;
using TestSupport::Journal;
using TestSupport::Only;
using TestSupport::Recorder;

namespace {

// Drives scene loading, injection, templates and shutdown through a real runtime and checks the
// order of lifecycle calls. Builders registered under a path run when that path is loaded and fill
// the scene with components, many of them Recorders, whose hook calls land in the shared journal
// as lines such as "a.OnDestroy". Several tests clear the journal just before the step they care
// about, so a comparison covers that step alone. Other small components store what they saw in
// Awake, which shows whether injection or a template's field setup came first.
struct SceneTest : testing::Test {
    engine::Runtime rt;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    // Registers a scene holding one object `label` with a Recorder of the same label.
    void RegisterSimple(const std::string& path, const std::string& label) {
        // The builder runs later, at load time, so label is captured by value; a captured
        // reference could dangle once this method returns. Capturing this ties the builder to the
        // fixture's lifetime.
        rt.Scenes().Register(path, [this, label](engine::SceneBuild& build) {
            build.GetScene().CreateGameObject(label)->AddComponent<Recorder>(journal, label);
        });
    }
};

// Starts at 0 and becomes 7 only when the installer binds it, so a 7 seen in Awake proves the
// installer ran before.
struct Service {
    int value = 0;
};

class ServiceInstaller : public engine::Installer {
public:
    std::shared_ptr<Service> service = std::make_shared<Service>();
    void InstallBindings(engine::Container& container) override {
        service->value = 7;
        container.BindInstance<Service>(service);
    }
};

// Takes a Service by injection and reports in Awake what it was given.
class ServiceUser : public engine::Component {
public:
    Service* injected = nullptr;
    // -1 means Awake never ran and -2 that it ran before Inject set the pointer.
    int seenInAwake = -1;

protected:
    void Inject(engine::Container& container) override { injected = &container.Resolve<Service>(); }
    void Awake() override { seenInAwake = injected ? injected->value : -2; }
};

// A template's root part: a field the factory sets after AddComponent.
class Holder : public engine::Component {
public:
    int value = 0;
    // Stays -1 until Awake; 0 would mean Awake ran before the factory assigned value.
    int seenInAwake = -1;

protected:
    void Awake() override { seenInAwake = value; }
};

// A template's child part that reads its parent's Holder when it wakes.
class ParentReader : public engine::Component {
public:
    int seenInAwake = -1;

protected:
    void Awake() override {
        // This component must sit on a child object, since Parent() is dereferenced directly; a
        // parent without a Holder gives -2.
        Holder* h = GetTransform().Parent()->GetGameObject().GetComponent<Holder>();
        seenInAwake = h ? h->value : -2;
    }
};

}  // namespace

TEST_F(SceneTest, ASingleModeLoadReplacesTheOldSceneAndDestroysItsComponents) {
    RegisterSimple("A", "a");
    RegisterSimple("B", "b");
    rt.Scenes().LoadScene("A");
    engine::Ref<Recorder> a(rt.FindObjectOfType<Recorder>());
    rt.Step(0.01f);
    journal->clear();
    rt.Scenes().LoadScene("B");
    // The old scene is fully torn down before anything in the new one is injected or woken. The
    // exact comparison also rules out a second call to a hook or an Update during the load.
    EXPECT_EQ(*journal, (Journal{"a.OnDisable", "a.OnDestroy", "b.Inject", "b.Awake", "b.OnEnable"}));
    EXPECT_FALSE(a);
    EXPECT_EQ(rt.Scenes().ActiveScene().Path(), "B");
    ASSERT_EQ(rt.Scenes().LoadedScenes().size(), 2u) << "B and the persistent scene";
    EXPECT_EQ(rt.Scenes().LoadedScenes().front()->Path(), "B");
    rt.Step(0.01f);

    rt.Scenes().LoadScene("A", engine::LoadSceneMode::Additive);
    EXPECT_EQ(rt.FindObjectsOfType<Recorder>().size(), 2u) << "an additive load keeps B";
    EXPECT_THROW(rt.Scenes().LoadScene("Nowhere"), std::invalid_argument);
}

TEST_F(SceneTest, ObjectsMarkedDontDestroyOnLoadSurviveWithTheirChildren) {
    rt.Scenes().Register("A", [this](engine::SceneBuild& build) {
        engine::GameObject* keeper = build.GetScene().CreateGameObject("keeper");
        keeper->AddComponent<Recorder>(journal, "keeper");
        engine::GameObject* child = build.GetScene().CreateGameObject("child", &keeper->GetTransform());
        child->AddComponent<Recorder>(journal, "child");
        child->DontDestroyOnLoad();  // marks the root, so the whole tree moves
        build.GetScene().CreateGameObject("leaver")->AddComponent<Recorder>(journal, "leaver");
    });
    RegisterSimple("B", "b");
    rt.Scenes().LoadScene("A");
    rt.Step(0.01f);
    rt.Scenes().LoadScene("B");
    EXPECT_EQ(CountOf(*journal, "keeper.OnDestroy"), 0);
    EXPECT_EQ(CountOf(*journal, "child.OnDestroy"), 0);
    EXPECT_EQ(CountOf(*journal, "leaver.OnDestroy"), 1);
    engine::GameObject* keeper = engine::GameObject::Find("keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(&keeper->GetScene(), &rt.Scenes().PersistentScene());
    ASSERT_NE(engine::GameObject::Find("child"), nullptr);
    EXPECT_EQ(&engine::GameObject::Find("child")->GetScene(), &rt.Scenes().PersistentScene());
    journal->clear();
    rt.Step(0.01f);
    EXPECT_EQ(CountOf(*journal, "keeper.Update"), 1) << "survivors keep running";
    EXPECT_EQ(CountOf(*journal, "child.Update"), 1);
}

TEST_F(SceneTest, ABackgroundLoadTakesSeveralFramesWithRisingProgress) {
    RegisterSimple("A", "a");
    rt.Scenes().Register("B", [this](engine::SceneBuild& build) {
        for (int i = 0; i < 3; ++i)
            build.Then([this, i](engine::Scene& scene) {
                std::string label = "part" + std::to_string(i);
                scene.CreateGameObject(label)->AddComponent<Recorder>(journal, label);
            });
    });
    rt.Scenes().LoadScene("A");
    auto op = rt.Scenes().LoadSceneAsync("B");
    EXPECT_FALSE(op->IsDone());
    std::vector<float> progress{op->Progress()};
    int frames = 0;
    // The cap turns a load that never completes into a failed assertion below instead of an
    // endless loop.
    while (!op->IsDone() && frames < 100) {
        // Cleared every frame, so the counts below are per frame, and after the loop the journal
        // holds only the final frame: the destruction of a and the Awake of part2 must both fall
        // in it.
        journal->clear();
        rt.Step(0.01f);
        ++frames;
        progress.push_back(op->Progress());
        if (!op->IsDone()) {
            EXPECT_EQ(Only(*journal, "part").size(), 0u) << "nothing of B wakes before the load completes";
            EXPECT_EQ(CountOf(*journal, "a.Update"), 1) << "the old scene keeps running meanwhile";
        }
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_GE(frames, 4) << "the builder and its three steps, one per frame";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress[progress.size() - 2], 1.0f) << "1 only once activated";
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(rt.Scenes().ActiveScene().Path(), "B");
    EXPECT_EQ(CountOf(*journal, "a.OnDestroy"), 1);
    EXPECT_EQ(CountOf(*journal, "part2.Awake"), 1);
    EXPECT_THROW(rt.Scenes().LoadSceneAsync("Nowhere"), std::invalid_argument);
}

TEST_F(SceneTest, InstallerBindingsAreInjectedBeforeAwake) {
    rt.Scenes().Register("A", [](engine::SceneBuild& build) {
        // The user comes first in the scene: installers still run before anything is injected.
        build.GetScene().CreateGameObject("user")->AddComponent<ServiceUser>();
        build.GetScene().CreateGameObject("installer")->AddComponent<ServiceInstaller>();
        // A named binding added by the builder itself, without an installer component; it is
        // resolved below from the scene's own container.
        build.GetScene().AddBindings([](engine::Container& c) { c.BindInstance<int>(std::make_shared<int>(3), "n"); });
    });
    engine::Scene& scene = rt.Scenes().LoadScene("A");
    auto* user = rt.FindObjectOfType<ServiceUser>();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->seenInAwake, 7);
    // Same address, so the user was handed the installer's own instance and not a copy with an
    // equal value.
    EXPECT_EQ(user->injected, rt.FindObjectOfType<ServiceInstaller>()->service.get());
    EXPECT_EQ(scene.GetContainer().Resolve<int>("n"), 3);
    EXPECT_EQ(scene.GetContainer().Parent(), &rt.ProjectContainer());
}

TEST_F(SceneTest, TemplateInstantiateWakesComponentsOnlyOnceTheGraphIsBuilt) {
    rt.Scenes().CreateScene("Test");
    engine::Resources::RegisterTemplate("Test/Thing", [](engine::Transform* parent) {
        engine::GameObject* root = engine::GameObject::Create("Thing", parent);
        Holder* holder = root->AddComponent<Holder>();
        engine::GameObject::Create("Part", &root->GetTransform())->AddComponent<ParentReader>();
        holder->value = 42;  // set after AddComponent, as a template's fields are
        return root;
    });
    auto tmpl = engine::Resources::LoadTemplate("Test/Thing");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* anchor = engine::GameObject::Create("anchor");
    anchor->GetTransform().SetPosition({1, 0, 0});
    // The quaternion takes w first, so this is no rotation. The anchor is moved along x only, so
    // the expected height is 2 whether the position is read as local or as world.
    engine::GameObject* made = tmpl->Instantiate({0, 2, 0}, glm::quat(1, 0, 0, 0), &anchor->GetTransform());
    ASSERT_NE(made, nullptr);
    // Holder reads 42 only if its Awake waited until the factory had assigned the field; waking
    // inside AddComponent would give 0. The child reads the same field through its parent, so it
    // also needs the parent link in place.
    EXPECT_EQ(made->GetComponent<Holder>()->seenInAwake, 42);
    EXPECT_EQ(made->GetComponentInChildren<ParentReader>()->seenInAwake, 42);
    EXPECT_EQ(made->GetTransform().Parent(), &anchor->GetTransform());
    EXPECT_NEAR(made->GetTransform().Position().y, 2.0f, 1e-6);
    EXPECT_NE(tmpl->Instantiate(), made) << "every Instantiate builds a fresh copy";
    EXPECT_EQ(engine::Resources::LoadTemplate("Test/Missing"), nullptr);
}

TEST_F(SceneTest, PauseAndQuitReachAwokenComponentsOfActiveObjects) {
    rt.Scenes().CreateScene("Test");
    engine::GameObject::Create("a")->AddComponent<Recorder>(journal, "a");
    engine::GameObject* off = engine::GameObject::Create("off");
    off->AddComponent<Recorder>(journal, "off");
    // Deactivated after its component was added; the journal is cleared next so that calls caused
    // by this setup stay out of the comparison.
    off->SetActive(false);
    journal->clear();
    rt.SetApplicationPaused(true);
    rt.SetApplicationPaused(false);
    // Comparing the whole journal also shows that the inactive object got neither pause call.
    EXPECT_EQ(*journal, (Journal{"a.Pause(true)", "a.Pause(false)"}));
    journal->clear();
    rt.Shutdown();
    EXPECT_EQ(Only(*journal, "a."), (Journal{"a.Quit", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(CountOf(*journal, "off.Quit"), 0);
    EXPECT_EQ(CountOf(*journal, "off.OnDestroy"), 1) << "Shutdown destroys inactive objects too";
}

TEST_F(SceneTest, ShutdownDestroysEverythingAndIsSafeToRepeat) {
    RegisterSimple("A", "a");
    rt.Scenes().LoadScene("A");
    engine::GameObject* kept = engine::GameObject::Create("kept");
    kept->AddComponent<Recorder>(journal, "kept");
    kept->DontDestroyOnLoad();
    std::vector<engine::Ref<Recorder>> refs;
    for (Recorder* r : rt.FindObjectsOfType<Recorder>()) refs.emplace_back(r);
    ASSERT_EQ(refs.size(), 2u);
    rt.Step(0.01f);
    journal->clear();
    rt.Shutdown();
    // Two recorders with three lines each: Quit, OnDisable and OnDestroy.
    ASSERT_EQ(journal->size(), 6u);
    Journal firstTwo(journal->begin(), journal->begin() + 2);
    // Sorted because the test does not fix which component hears Quit first, only that both do so
    // before a teardown line.
    std::sort(firstTwo.begin(), firstTwo.end());
    EXPECT_EQ(firstTwo, (Journal{"a.Quit", "kept.Quit"})) << "every component hears Quit before any teardown";
    EXPECT_EQ(CountOf(*journal, "a.OnDestroy"), 1);
    EXPECT_EQ(CountOf(*journal, "kept.OnDestroy"), 1) << "the persistent scene goes too";
    for (auto& r : refs) EXPECT_FALSE(r);
    EXPECT_TRUE(rt.IsShutDown());
    journal->clear();
    rt.Shutdown();
    EXPECT_TRUE(journal->empty());
}

TEST(RuntimeServicesTest, EveryRuntimeStartsWithFreshServicesAndDestroysThemInReverseOrder) {
    // Writes its name to the log on destruction. The pointer starts null and must be set before
    // the object dies, since the destructor writes through it.
    struct Noted {
        std::vector<std::string>* log;
        std::string name;
        ~Noted() { log->push_back(name); }
    };
    struct First : Noted {
        First() : Noted{nullptr, "first"} {}
    };
    struct Second : Noted {
        Second() : Noted{nullptr, "second"} {}
    };
    // Declared before the runtime's block, so it outlives the services that write to it as the
    // runtime is destroyed.
    std::vector<std::string> destroyed;
    {
        engine::Runtime rt;
        rt.Scenes().CreateScene("Test");
        // The first request creates the service, so these two lines fix the creation order that
        // the reversed list is checked against.
        rt.Service<First>().log = &destroyed;
        rt.Service<Second>().log = &destroyed;
        engine::Resources::RegisterTemplate(
            "Test/Thing", [](engine::Transform* parent) { return engine::GameObject::Create("Thing", parent); });
        engine::Screen::SetSize(1080, 1920);
        EXPECT_EQ(engine::Screen::Width(), 1080);
        EXPECT_NE(engine::Resources::LoadTemplate("Test/Thing"), nullptr);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"second", "first"}));
    engine::Runtime next;
    EXPECT_EQ(engine::Resources::LoadTemplate("Test/Thing"), nullptr);
    EXPECT_EQ(engine::Screen::Width(), engine::Screen::DefaultWidth);
    EXPECT_EQ(engine::Screen::Height(), engine::Screen::DefaultHeight);
    // FindService only looks a service up, whereas Service would create it and defeat the check.
    EXPECT_EQ(next.FindService<First>(), nullptr);
}
