// Which links the game hands to the desktop's handler, and how it starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/LinkOpener.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Checks two steps: IsAllowed decides on a link from its text and the pages folder, and Open
// passes an accepted link to a launcher function that can be replaced. The first test runs a table
// of links against a temporary pages folder. The second records what would be started, so no
// browser opens.
TEST(LinkOpener, OpensOnlyWebLinksAndFileLinksUnderTheGamesPages) {
    TestSupport::TempDir dir;
    const std::string pages = (dir / "assets" / "pages").string();
    // Only the folder is made. The pages named in the table do not exist, so the answer does not
    // depend on the file being there.
    std::filesystem::create_directories(pages);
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
    };
    for (const Case& c : cases) EXPECT_EQ(engine::LinkOpener::IsAllowed(c.url, pages), c.allowed) << c.url;
}

TEST(LinkOpener, StartsTheHandlerWithTheLinkAsOneArgumentAndRefusesTheRestWithALogLine) {
    TestSupport::LogCapture log;
    std::vector<std::vector<std::string>> started;
    // Records the argument list and reports success in place of starting a process.
    engine::LinkOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    EXPECT_FALSE(engine::LinkOpener::Open("https://example.org/?q=a;rm -rf"));  // refused: a space
    EXPECT_TRUE(engine::LinkOpener::Open(engine::LinkOpener::PageLink("licenses.html")));
    EXPECT_FALSE(engine::LinkOpener::Open("file:///etc/passwd"));
    // The launcher refers to the local list, so it is taken out before that list goes away.
    engine::LinkOpener::SetLauncher({});
    // Of the three calls only the middle one reached the launcher.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", engine::LinkOpener::PageLink("licenses.html")}));
    EXPECT_TRUE(log.HasContaining("refused to open \"file:///etc/passwd\""));
}

}  // namespace
