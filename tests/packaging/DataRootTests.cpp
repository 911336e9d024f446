// Where an installed copy finds its data: beside the program first, then XDG_DATA_DIRS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/resources/Resources.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Holds XDG_DATA_DIRS at a given value, or unset for nullopt, for the object's lifetime, then puts
// back what was there. The environment belongs to the whole process, so without this one case
// would leak into the next.
class ScopedXdgDataDirs {
public:
    explicit ScopedXdgDataDirs(const std::optional<std::string>& value) {
        // Copied into a string before the change, because setenv and unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv("XDG_DATA_DIRS")) _old = old;
        if (value)
            ::setenv("XDG_DATA_DIRS", value->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_DIRS");
    }
    ~ScopedXdgDataDirs() {
        if (_old)
            ::setenv("XDG_DATA_DIRS", _old->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_DIRS");
    }

private:
    // Stays nullopt when the variable was not set at all, which the destructor must restore
    // differently from a variable set to empty text.
    std::optional<std::string> _old;
};

TEST(DataRoot, FoundBesideTheProgramThenInXdgDataDirs) {
    TestSupport::TempDir tmp;
    // prefix/games/ondelle with prefix/share/ondelle; a second data folder under xdg/ondelle.
    fs::create_directories(tmp / "prefix/games");
    fs::create_directories(tmp / "prefix/share/ondelle");
    fs::create_directories(tmp / "bare/games");
    fs::create_directories(tmp / "xdg/ondelle");
    // Exists but holds no ondelle folder, so a search must pass over it and go on to the next
    // entry.
    fs::create_directories(tmp / "empty");
    const std::string xdg = (tmp / "xdg").string(), empty = (tmp / "empty").string();

    struct Case {
        const char* what;
        fs::path exeDir;
        std::optional<std::string> xdgDataDirs;
        // An empty path stands for no data root found.
        fs::path expected;
    };
    const Case cases[] = {
        {"beside the program wins over XDG", tmp / "prefix/games", xdg, tmp / "prefix/share/ondelle"},
        {"no data beside: the first XDG entry holding it", tmp / "bare/games", empty + ":" + xdg + "/",
         tmp / "xdg/ondelle"},
        {"relative XDG entries are ignored", tmp / "bare/games", "xdg:" + empty, {}},
        {"empty entries are skipped", tmp / "bare/games", "::" + xdg, tmp / "xdg/ondelle"},
        {"no program folder: XDG only", fs::path(), xdg, tmp / "xdg/ondelle"},
    };
    for (const Case& c : cases) {
        ScopedXdgDataDirs env(c.xdgDataDirs);
        // Both sides are normalised as text, so a trailing slash or a step through a parent folder
        // does not fail the comparison.
        EXPECT_EQ(engine::Resources::InstalledDataRoot(c.exeDir).lexically_normal(), c.expected.lexically_normal())
            << c.what;
    }
}

TEST(DataRoot, TheBuildTreeReadsTheClone) {
    // The tests run from the build tree, so an installed copy elsewhere never shadows the clone.
    const char* override = std::getenv("ONDELLE_ASSET_DIR");
    // The variable would redirect the lookup, so the compiled-in folders expected below would no
    // longer apply.
    if (override) GTEST_SKIP() << "ONDELLE_ASSET_DIR is set";
    EXPECT_EQ(fs::path(engine::Resources::AssetPath("data/shop.json")), fs::path(ONDELLE_ASSET_DIR) / "data/shop.json");
    EXPECT_EQ(fs::path(engine::Resources::AssetPath("audio/SE_Tap.wav")),
              fs::path(ONDELLE_GENERATED_ASSET_DIR) / "audio/SE_Tap.wav");
}

}  // namespace
