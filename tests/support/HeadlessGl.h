#pragma once
// One headless GL window for a whole suite of rendered tests: opened once (a context costs more
// than most tests), each test attaching its own runtime's renderer to it. Its context is of the
// kind ONDELLE_GL names (core, or es3 in the tests' second run).
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace TestSupport {

struct HeadlessGl {
    /// Opens the window; call from SetUpTestSuite. A failure is kept in `initError` for each test to assert.
    static void Open(int width, int height) {
        platform = std::make_unique<engine::Platform>();
        engine::PlatformOptions o;
        o.headless = true;
        o.width = width;
        o.height = height;
        initError = platform->Init(o).value_or("");
    }
    /// Closes it; call from TearDownTestSuite.
    static void Close() { platform.reset(); }

    static inline std::unique_ptr<engine::Platform> platform;
    static inline std::string initError;
};

}  // namespace TestSupport
