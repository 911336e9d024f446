// The kind of GL context a platform asks for: the option when given, else ONDELLE_GL, else 3.3
// core; the context made is of that kind, and a name no context has stops the start in one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/gl/GlContext.h"

namespace {

// Sets ONDELLE_GL (nullptr: unset) for the scope and puts back what was there.
struct ScopedGlVariable {
    explicit ScopedGlVariable(const char* value) {
        // The value is copied into a string at once, because the pointer getenv returns may no
        // longer hold it after setenv. An unset variable leaves previous empty, which tells the
        // destructor to unset it again.
        if (const char* was = std::getenv("ONDELLE_GL")) previous = was;
        value ? ::setenv("ONDELLE_GL", value, 1) : ::unsetenv("ONDELLE_GL");
    }
    ~ScopedGlVariable() { previous ? ::setenv("ONDELLE_GL", previous->c_str(), 1) : ::unsetenv("ONDELLE_GL"); }
    std::optional<std::string> previous;
};

// Leaves glContext unset, so a test that passes these options as they are lets ONDELLE_GL decide.
engine::PlatformOptions Headless() {
    engine::PlatformOptions o;
    o.headless = true;
    o.width = 32;
    o.height = 32;
    return o;
}

}  // namespace

TEST(PlatformContext, TheOptionElseOndelleGlElseCoreChoosesTheContextMade) {
    using engine::GlContextKind;
    struct Case {
        const char* variable;
        std::optional<GlContextKind> option;
        GlContextKind made;
    };
    // The last two rows set the variable and the option against each other: es3 with Core must
    // give Core, and core with Es must give Es, so only an option that wins over the variable
    // passes both.
    const Case cases[] = {
        {nullptr, std::nullopt, GlContextKind::Core},      {"", std::nullopt, GlContextKind::Core},
        {"es3", std::nullopt, GlContextKind::Es},          {"core", std::nullopt, GlContextKind::Core},
        {"es3", GlContextKind::Core, GlContextKind::Core}, {"core", GlContextKind::Es, GlContextKind::Es}};
    for (const Case& c : cases) {
        const std::string label = std::string("ONDELLE_GL=") + (c.variable ? c.variable : "(unset)") +
                                  (c.option ? (*c.option == GlContextKind::Es ? " --gl es3" : " --gl core") : "");
        SCOPED_TRACE(label);
        // Declared before the platform, so the variable is in place when Init runs and is put back
        // only after that case's platform is gone.
        ScopedGlVariable variable(c.variable);
        engine::PlatformOptions options = Headless();
        options.glContext = c.option;
        engine::Platform platform;
        // Init returns an error text or nothing; value_or turns nothing into an empty string, so a
        // failure prints the reason.
        ASSERT_EQ(platform.Init(options).value_or(""), "");
        EXPECT_EQ(platform.ContextKind(), c.made);
        EXPECT_EQ(engine::GlContext::IsEs(), c.made == GlContextKind::Es);
        const std::string version = engine::GlContext::VersionText();
        // rfind with position 0 tests only the start of the text. The comparison works both ways:
        // an ES context must have the prefix and a core one must not.
        EXPECT_EQ(version.rfind("OpenGL ES 3.", 0) == 0, c.made == GlContextKind::Es) << version;
    }
}

TEST(PlatformContext, AKindNoContextHasIsOneClearLineAndNoWindow) {
    // ES3 is refused although es3 is accepted, so the match is case sensitive.
    for (const char* bad : {"es2", "ES3", "gl"}) {
        ScopedGlVariable variable(bad);
        engine::Platform platform;
        EXPECT_EQ(platform.Init(Headless()).value_or(""),
                  std::string("ondelle: ONDELLE_GL must be core or es3, not \"") + bad + "\"");
        EXPECT_FALSE(engine::GlContext::IsAvailable());
    }
    EXPECT_EQ(engine::ParseGlContextKind("es3"), engine::GlContextKind::Es);
    EXPECT_EQ(engine::ParseGlContextKind("core"), engine::GlContextKind::Core);
    EXPECT_EQ(engine::ParseGlContextKind(""), std::nullopt);
}
