// What a facade installs belongs to the runtime: scopes nest and restore, a new runtime starts
// empty, a scope that outlives its runtime does nothing, and other threads read values whole.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/ScopedService.h"

namespace {

using Installed = engine::InstalledValue<std::string>;
using Scoped = engine::ScopedService<std::string>;

}  // namespace

TEST(ScopedService, ScopesNestAndRestoreAndEachRuntimeStartsEmpty) {
    EXPECT_EQ(Installed::Get(), "") << "no runtime: the empty value";
    EXPECT_THROW(Scoped("early"), std::logic_error) << "installing needs a runtime";
    std::optional<Scoped> outlives;
    {
        engine::Runtime rt;
        EXPECT_EQ(Installed::Get(), "");
        {
            Scoped outer("outer");
            const unsigned outerGeneration = Installed::Generation();
            EXPECT_NE(outerGeneration, 0u);
            {
                Scoped inner("inner");
                EXPECT_EQ(Installed::Get(), "inner");
                EXPECT_NE(Installed::Generation(), outerGeneration);
            }
            EXPECT_EQ(Installed::Get(), "outer");
        }
        EXPECT_EQ(Installed::Get(), "");
        EXPECT_EQ(Installed::Exchange("set"), "");
        outlives.emplace("scoped past the runtime");
    }
    EXPECT_EQ(Installed::Get(), "") << "the value died with its runtime";
    engine::Runtime next;
    EXPECT_EQ(Installed::Get(), "") << "a new runtime starts from the empty value";
    outlives.reset();  // its runtime is gone: nothing is restored into this one
    EXPECT_EQ(Installed::Get(), "");
    EXPECT_EQ(Installed::Generation(), 0u);
}

// Run under ThreadSanitizer to check the locking; here it checks that a reader on another thread
// only ever sees a value that was installed whole, or the empty one while no runtime is alive.
TEST(ScopedService, AWorkerReadsWhileTheMainThreadInstallsAndReplacesRuntimes) {
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::atomic<int> reads{0};
    std::thread worker([&] {
        while (!stop.load()) {
            const std::string v = Installed::Get();
            if (!v.empty() && v.rfind("value ", 0) != 0) bad.fetch_add(1);
            reads.fetch_add(1);
        }
    });
    for (int run = 0; run < 20; ++run) {
        engine::Runtime rt;
        for (int i = 0; i < 50; ++i) {
            Scoped scope("value " + std::string(64, static_cast<char>('a' + i % 26)));
            Installed::Exchange("value " + std::to_string(i));
        }
    }
    while (reads.load() == 0) std::this_thread::yield();
    stop.store(true);
    worker.join();
    EXPECT_EQ(bad.load(), 0);
}
