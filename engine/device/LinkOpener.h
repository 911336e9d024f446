#pragma once
// Opens a link with the desktop's handler (xdg-open), started directly, never through a shell.
// Only web links (http, https) and file links to the game's own pages (assets/pages/) are opened;
// anything else is refused with a log line, so a bad setting cannot start arbitrary programs or
// show arbitrary files.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ScopedService.h"

namespace engine {

class LinkOpener {
public:
    /// Starts a program with arguments (argv[0] is looked up in PATH); false when it cannot start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// Opens url when it is allowed; false (and a log line) when refused or the handler cannot start.
    static bool Open(const std::string& url);
    /// Whether url may be opened: http(s) with a host, or file:// under pagesDirectory (its %XX
    /// escapes undone first, so "%2e%2e" cannot climb out). No spaces or control characters, raw
    /// or escaped; no query or fragment in file links.
    static bool IsAllowed(std::string_view url, const std::string& pagesDirectory);
    /// The folder of the game's own pages.
    static std::string PagesDirectory();
    /// A file:// link to one of the game's pages ("privacy.html"), its path percent-encoded so
    /// that an assets folder with a space, "#" or "%" in its name still opens.
    static std::string PageLink(const std::string& fileName);

    /// Replaces the live runtime's launcher (tests record instead of starting programs); empty
    /// restores the default. Main loop only; ScopedService<Launcher> does it for a scope.
    static void SetLauncher(Launcher launcher);
};

}  // namespace engine
