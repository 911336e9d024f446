// The one place that knows where files are: asset lookup over ordered roots, the data folder's
// files, a host's roots reaching the engine's lookups through the live runtime, font files a
// host names.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/resources/DataFile.h"
#include "engine/resources/FileSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, because an output stream creates a file but not its directories.
// Binary mode keeps the bytes as given, so the contents and sizes the tests compare hold on every
// platform.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(FileSystem, AnAssetIsTakenFromTheFirstRootThatHoldsItElseNamedUnderTheLast) {
    TestSupport::TempDir first, second;
    Write(first / "data/only-first.json", "1");
    Write(second / "data/only-second.json", "2");
    Write(first / "data/both.json", "1");
    Write(second / "data/both.json", "2");
    // The order of the roots is the order of the search: a file held by both is taken from the
    // first.
    const engine::FileSystem files({first.Path(), second.Path()}, {});
    struct Case {
        const char* relative;
        fs::path expected;
    } cases[] = {
        {"data/only-first.json", first / "data/only-first.json"},
        {"data/only-second.json", second / "data/only-second.json"},
        {"data/both.json", first / "data/both.json"},
        {"data/neither.json", second / "data/neither.json"},  // so a failure names where it was looked for
    };
    for (const Case& c : cases) EXPECT_EQ(fs::path(files.AssetPath(c.relative)), c.expected) << c.relative;

    // With a single root the first is also the last, so a missing asset is named under it.
    const engine::FileSystem single({first.Path()}, {});
    EXPECT_EQ(fs::path(single.AssetPath("data/neither.json")), first / "data/neither.json");
}

TEST(FileSystem, DataFolderFilesAreReadListedAndRefusedUnderTheDataRoot) {
    TestSupport::TempDir data;
    const engine::FileSystem files({}, data.Path());
    EXPECT_EQ(files.DataPath("save.db"), data / "save.db");

    EXPECT_EQ(files.ReadData("house-ad-url", 4096), std::nullopt) << "a missing file is no error";
    Write(data / "house-ad-url", "http://127.0.0.1:8080\n");
    EXPECT_EQ(files.ReadData("house-ad-url", 4096), "http://127.0.0.1:8080\n");
    // The file holds 22 bytes; with a limit of 4 the read throws instead of handing back a cut-off
    // text.
    EXPECT_THROW((void)files.ReadData("house-ad-url", 4), engine::DataFileError) << "over the size limit";
    fs::create_directories(data / "folder");
    // The name exists but is a folder, so this is an error and not the missing file that gives
    // nullopt.
    EXPECT_THROW((void)files.ReadData("folder", 4096), engine::DataFileError);

    Write(data / "b.db", "");
    // b.db is empty and was written last, yet it is listed and comes first; the folder made above
    // is left out.
    EXPECT_EQ(files.ListData(), (std::vector<std::string>{"b.db", "house-ad-url"})) << "files only, sorted";
    // A data folder that does not exist lists as empty instead of throwing.
    EXPECT_TRUE(engine::FileSystem({}, data / "missing").ListData().empty());
}

TEST(FileSystem, AHostsRootsReachTheEnginesLookupsWhileItsRuntimeLives) {
    TestSupport::TempDir assets, data;
    Write(assets / "data/shop.json", "[]");
    // Looked up before any runtime exists, as the answer to compare with while a runtime has no
    // host roots and again after it has ended.
    const std::string desktop = engine::Resources::AssetPath("data/shop.json");
    EXPECT_EQ(engine::FileSystem::Current().DataRoot(), fs::path()) << "no runtime: the desktop's, no data folder";
    {
        engine::Runtime rt;
        EXPECT_EQ(engine::Resources::AssetPath("data/shop.json"), desktop) << "until a host installs its own";
        engine::FileSystem host({assets.Path()}, data.Path());
        host.SetFontFile(engine::FontFace::Icons, "/hosted/icons.ttf");
        // The lookups below go through static calls and are never handed `host`, so they can only
        // see it through the live runtime's service. The font file is set before this assignment
        // so that it goes along with the roots.
        rt.Service<engine::FileSystem>() = host;
        EXPECT_EQ(fs::path(engine::Resources::AssetPath("data/shop.json")), assets / "data/shop.json");
        EXPECT_EQ(engine::FileSystem::Current().DataRoot(), data.Path());
        EXPECT_EQ(engine::FileSystem::Current().FontFile(engine::FontFace::Icons), "/hosted/icons.ttf");
        EXPECT_EQ(engine::FileSystem::Current().FontFile(engine::FontFace::Text), std::nullopt);
    }
    EXPECT_EQ(engine::Resources::AssetPath("data/shop.json"), desktop) << "gone with its runtime";
}

}  // namespace
