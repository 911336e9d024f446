// Bindings by type and by id, lazily made singles, the parent fallback and the missing-binding error.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/di/Container.h"

namespace {

// The tests bind Greeter under this type, so a lookup by interface and a lookup by concrete type
// can be told apart.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Id() const = 0;
};

struct Greeter : IGreeter {
    // Counts constructions across the whole program, not per container, so a test that checks the
    // number sets it to 0 first.
    static inline int made = 0;
    Greeter() { ++made; }
    int Id() const override { return 1; }
};

struct Config {
    int volume = 5;
};

// Built by the container with the container itself, so it can resolve what it depends on.
struct Mixer {
    explicit Mixer(engine::Container& c) : config(&c.Resolve<Config>()) {}
    Config* config;
};

struct Flaky {
    // Lives outside any instance because the first construction throws and leaves no object
    // behind. From 0, attempt 1 throws and attempt 2 succeeds.
    static inline int attempts = 0;
    Flaky() {
        if (++attempts == 1) throw std::runtime_error("not ready");
    }
};

// No test binds this type, so looking it up must fail.
struct Unbound {};

}  // namespace

TEST(ContainerTest, BindInstanceResolvesTheSameObject) {
    engine::Container c;
    Config raw;
    c.BindInstance<Config>(&raw);
    EXPECT_EQ(&c.Resolve<Config>(), &raw);

    auto shared = std::make_shared<Greeter>();
    // Watches the object without owning it, so expiry shows exactly when the last strong reference
    // goes.
    std::weak_ptr<Greeter> watch = shared;
    {
        engine::Container owner;
        owner.BindInstance<IGreeter>(std::shared_ptr<IGreeter>(shared));
        // From here the container holds the only strong reference. The watch must stay live inside
        // the block and expire once owner is destroyed at its end.
        shared.reset();
        EXPECT_FALSE(watch.expired()) << "the container keeps a shared instance alive";
        EXPECT_EQ(owner.Resolve<IGreeter>().Id(), 1);
    }
    EXPECT_TRUE(watch.expired());
}

TEST(ContainerTest, BindSingleMakesOneInstanceOnFirstUse) {
    engine::Container c;
    Greeter::made = 0;
    c.BindSingle<IGreeter, Greeter>();
    EXPECT_EQ(Greeter::made, 0) << "nothing is made before it is asked for";
    IGreeter& first = c.Resolve<IGreeter>();
    IGreeter& second = c.Resolve<IGreeter>();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Greeter::made, 1);
    EXPECT_EQ(c.TryResolve<Greeter>(), nullptr) << "bound as the interface only";
}

TEST(ContainerTest, BindSingleUsesAContainerConstructorWhenThereIsOne) {
    engine::Container c;
    Config config;
    c.BindInstance<Config>(&config);
    // Mixer has no default constructor, so the container has to pass itself in. Resolving Mixer
    // then resolves Config from inside that constructor, a nested Resolve on the same container.
    c.BindSingle<Mixer>();
    EXPECT_EQ(c.Resolve<Mixer>().config, &config);
}

TEST(ContainerTest, IdsKeepBindingsOfOneTypeApart) {
    engine::Container c;
    // All three hold the same volume, so only their addresses can tell which binding answered.
    Config plain, left, right;
    c.BindInstance<Config>(&plain);
    c.BindInstance<Config>(&left, "DailyBonusDialogText");
    c.BindInstance<Config>(&right, "Other");
    EXPECT_EQ(&c.Resolve<Config>(), &plain);
    EXPECT_EQ(&c.Resolve<Config>("DailyBonusDialogText"), &left);
    EXPECT_EQ(&c.Resolve<Config>("Other"), &right);
    EXPECT_EQ(c.TryResolve<Config>("Missing"), nullptr);
    try {
        c.Resolve<Config>("Missing");
        // Reached only if Resolve returned. FAIL leaves the test at once, and an exception of
        // another type would not be caught below.
        FAIL() << "expected ResolveError";
    } catch (const engine::ResolveError& e) {
        EXPECT_NE(std::string(e.what()).find("Config"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"Missing\""), std::string::npos) << e.what();
    }
}

TEST(ContainerTest, AMissingBindingIsAResolveErrorNamingTheType) {
    engine::Container c;
    EXPECT_EQ(c.TryResolve<Unbound>(), nullptr);
    EXPECT_FALSE(c.HasBinding<Unbound>());
    try {
        c.Resolve<Unbound>();
        FAIL() << "expected ResolveError";
    } catch (const engine::ResolveError& e) {
        EXPECT_NE(std::string(e.what()).find("Unbound"), std::string::npos) << e.what();
    }
}

TEST(ContainerTest, AChildFallsBackToItsParentAndMayShadowIt) {
    engine::Container parent;
    engine::Container child(&parent);
    Config inParent, inChild;
    parent.BindInstance<Config>(&inParent);
    parent.BindSingle<IGreeter, Greeter>("g");
    EXPECT_EQ(&child.Resolve<Config>(), &inParent);
    EXPECT_EQ(&child.Resolve<IGreeter>("g"), &parent.Resolve<IGreeter>("g")) << "one single, shared";
    // Bound after the child has already resolved the parent's Config, so an earlier fallback must
    // not stick in the child.
    child.BindInstance<Config>(&inChild);
    EXPECT_EQ(&child.Resolve<Config>(), &inChild);
    EXPECT_EQ(&parent.Resolve<Config>(), &inParent) << "the parent never sees the child's bindings";
    // Mixer is bound in neither container: TryResolve gives null, and the child still throws after
    // trying its parent.
    EXPECT_EQ(parent.TryResolve<Mixer>(), nullptr);
    EXPECT_THROW(child.Resolve<Mixer>(), engine::ResolveError);
}

TEST(ContainerTest, ASingleWhoseConstructionFailedCanBeMadeOnALaterResolve) {
    engine::Container c;
    Flaky::attempts = 0;
    c.BindSingle<Flaky>();
    // The constructor's own exception has to come through Resolve. The second call then constructs
    // again, which makes two attempts.
    EXPECT_THROW(c.Resolve<Flaky>(), std::runtime_error);
    EXPECT_NO_THROW(c.Resolve<Flaky>()) << "the binding is still there after a failed construction";
    EXPECT_EQ(Flaky::attempts, 2);
}
