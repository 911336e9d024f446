/*
 * Checks a link and passes it to xdg-open as a separate argument. Open tests it with IsAllowed,
 * then uses the installed launcher, or SpawnDetached when none is set. A refusal and a failed
 * start both log a warning and return false.
 */
#include "engine/device/LinkOpener.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/device/Spawn.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

std::mutex& LauncherLock() {
    static std::mutex lock;
    return lock;
}
LinkOpener::Launcher& CurrentLauncher() {
    static LinkOpener::Launcher launcher;
    return launcher;
}

bool HasUnsafeCharacter(std::string_view text) {
    // Reading bytes as unsigned lets UTF-8 bytes from 0x80 up pass; as signed chars they would be
    // negative and count as control characters.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

bool LinkOpener::IsAllowed(std::string_view url, const std::string& pagesDirectory) {
    if (url.empty() || HasUnsafeCharacter(url)) return false;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (url.starts_with(scheme)) {
            std::string_view host = url.substr(scheme.size());
            // The host ends at the first '/', '?' or '#', or at the end of the link if there is
            // none. A slash right after the scheme leaves it empty, and the link is refused.
            host = host.substr(0, host.find_first_of("/?#"));
            return !host.empty();
        }
    constexpr std::string_view file = "file://";
    if (!url.starts_with(file) || pagesDirectory.empty()) return false;
    std::string_view path = url.substr(file.size());
    if (path.find_first_of("%?#") != std::string_view::npos || !path.starts_with('/')) return false;
    std::error_code error;
    // Resolves symbolic links and ".." before the comparison, and accepts a path whose last parts
    // do not exist.
    std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::path(path), error);
    if (error) return false;
    std::filesystem::path root = std::filesystem::weakly_canonical(std::filesystem::path(pagesDirectory), error);
    if (error) return false;
    // Compares whole path components, so a root of /a/pages does not match /a/pages2/x. The root
    // folder itself is refused too, since the target must have something left after it.
    auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return rootEnd == root.end() && targetAt != target.end();
}

std::string LinkOpener::PagesDirectory() { return Resources::AssetPath("pages"); }

std::string LinkOpener::PageLink(const std::string& fileName) { return "file://" + PagesDirectory() + "/" + fileName; }

bool LinkOpener::Open(const std::string& url) {
    if (!IsAllowed(url, PagesDirectory())) {
        Log::Warning("LinkOpener: refused to open \"" + url + "\" (only http, https and the game's own pages)");
        return false;
    }
    Launcher launcher;
    {
        // The launcher is copied under the lock and called after its release, so a launcher may
        // call SetLauncher without deadlock.
        std::lock_guard guard(LauncherLock());
        launcher = CurrentLauncher();
    }
    bool started = launcher ? launcher({"xdg-open", url}) : SpawnDetached({"xdg-open", url});
    if (!started) Log::Warning("LinkOpener: could not start xdg-open for \"" + url + "\"");
    return started;
}

void LinkOpener::SetLauncher(Launcher launcher) {
    std::lock_guard guard(LauncherLock());
    CurrentLauncher() = std::move(launcher);
}

}  // namespace engine
