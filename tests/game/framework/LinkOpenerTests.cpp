// Which links the game hands to the desktop's handler, and how it starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/LinkOpener.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Points the game's assets at another folder for one scope.
class ScopedAssetDir {
public:
    explicit ScopedAssetDir(const std::string& path) {
        // The text is copied into a string at once, since the setenv below may invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv("ONDELLE_ASSET_DIR")) _previous = old;
        ::setenv("ONDELLE_ASSET_DIR", path.c_str(), 1);
    }
    // Runs even when an ASSERT leaves the test early, so the folder of one test cannot leak into
    // the next.
    ~ScopedAssetDir() {
        if (_previous)
            ::setenv("ONDELLE_ASSET_DIR", _previous->c_str(), 1);
        else
            ::unsetenv("ONDELLE_ASSET_DIR");
    }
    // A copy would restore the variable a second time, possibly in the middle of another scope.
    ScopedAssetDir(const ScopedAssetDir&) = delete;
    ScopedAssetDir& operator=(const ScopedAssetDir&) = delete;

private:
    // Empty when the variable was not set at all, in which case it is removed again and not set to
    // empty text.
    std::optional<std::string> _previous;
};

TEST(LinkOpener, OpensOnlyWebLinksAndFileLinksUnderTheGamesPages) {
    TestSupport::TempDir dir;
    const std::string pages = (dir / "assets" / "pages").string();
    // Only the folder is created. The pages named in the allowed links do not exist, so the
    // decision rests on the link and the folder, not on the file being there.
    std::filesystem::create_directories(pages);
    // The file links check that escapes are decoded before the path is compared: %2e%2e is ".."
    // and leads out of the folder, whereas %2E inside a file name is harmless. Decoded control
    // characters and incomplete escapes such as %zz or %4 are refused.
    struct Case {
        std::string url;
        bool allowed;
    } cases[] = {
        {"https://ondelle.example.org/games/", true},
        {"http://example.org", true},
        {"https://", false},
        {"https:///path", false},
        {"file://" + pages + "/privacy.html", true},
        {"file://" + pages + "/sub/page.html", true},
        {"file://" + pages, false},  // the folder itself
        {"file://" + pages + "/../secret.html", false},
        {"file://" + pages + "/%2e%2e/secret.html", false},
        {"file://" + pages + "x/page.html", false},  // a sibling folder that shares the prefix
        {"file:///etc/passwd", false},
        {"file://relative/page.html", false},
        {"ftp://example.org/file", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"--help", false},
        {"", false},
        {"file://" + pages + "/privacy%2Ehtml", true},  // an escape that stays inside
        {"file://" + pages + "/privacy.html%00.png", false},
        {"file://" + pages + "/a%0Ab.html", false},
        {"file://" + pages + "/bad%zz.html", false},
        {"file://" + pages + "/cut%4", false},
        {"file://" + pages + "/privacy.html#top", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::LinkOpener::IsAllowed(c.url, pages), c.allowed) << c.url;
}

// The game's pages open from an assets folder whose path needs escaping in a link.
TEST(LinkOpener, PageLinksAreEncodedSoAnyAssetsFolderOpens) {
    TestSupport::TempDir dir;
    // Each name holds something that a link cannot carry as it is: a blank, "#" which starts a
    // fragment, "%" which starts an escape, "?" which starts a query, or a letter outside ASCII.
    for (const char* name : {"My Games", "#1 aquarium", "100% calm", "caf\u00e9 ?x"}) {
        const std::filesystem::path assets = dir / name / "assets";
        std::filesystem::create_directories(assets / "pages");
        ScopedAssetDir scoped(assets.string());
        const std::string link = engine::LinkOpener::PageLink("privacy.html");
        // "%" is not in this list, since the escapes themselves contain it.
        EXPECT_EQ(link.find_first_of(" #?"), std::string::npos) << link;
        // rfind with position 0 tests only the start of the text. The temporary folder's own path
        // is expected to come through unescaped.
        EXPECT_EQ(link.rfind("file://" + dir.Path().string() + "/", 0), 0u) << link;
        // The round trip: what PageLink encodes, IsAllowed must decode back to a path under the
        // pages folder.
        EXPECT_TRUE(engine::LinkOpener::IsAllowed(link, engine::LinkOpener::PagesDirectory())) << link;
    }
    ScopedAssetDir scoped((dir / "100% calm" / "assets").string());
    // The "%" of the folder name becomes %25 and the blank %20. Left alone, "% c" would read as a
    // broken escape.
    EXPECT_EQ(engine::LinkOpener::PageLink("licenses.html"),
              "file://" + dir.Path().string() + "/100%25%20calm/assets/pages/licenses.html");
}

TEST(LinkOpener, StartsTheHandlerWithTheLinkAsOneArgumentAndRefusesTheRestWithALogLine) {
    engine::Runtime rt;  // the launcher is installed in it
    TestSupport::LogCapture log;
    std::vector<std::vector<std::string>> started;
    // Stands in for starting a process: it records the arguments and reports success, which Open
    // passes on as its result.
    engine::LinkOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    EXPECT_FALSE(engine::LinkOpener::Open("https://example.org/?q=a;rm -rf"));  // refused: a space
    EXPECT_TRUE(engine::LinkOpener::Open(engine::LinkOpener::PageLink("licenses.html")));
    EXPECT_FALSE(engine::LinkOpener::Open("file:///etc/passwd"));
    // The launcher refers to the local vector started, so it is removed before that vector goes
    // away.
    engine::LinkOpener::SetLauncher({});
    // Three links were opened and one launch recorded: a refused link never gets as far as the
    // launcher.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", engine::LinkOpener::PageLink("licenses.html")}));
    EXPECT_TRUE(log.HasContaining("refused to open \"file:///etc/passwd\""));
}

}  // namespace
