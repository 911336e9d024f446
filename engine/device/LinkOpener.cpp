#include "engine/device/LinkOpener.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/device/Spawn.h"
#if defined(__EMSCRIPTEN__)
#include "engine/device/web/WebDevice.h"
#endif
#include "engine/resources/Resources.h"

namespace engine {
namespace {

using InstalledLauncher = InstalledValue<LinkOpener::Launcher>;

bool HasUnsafeCharacter(std::string_view text) {
    // Reading bytes as unsigned lets UTF-8 bytes from 0x80 up pass; as signed chars they would be
    // negative and count as control characters.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) return true;
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file link with its %XX escapes undone; nullopt for a broken escape or one that
// stands for a control byte or a NUL (which no page of ours has in its name).
std::optional<std::string> DecodedPath(std::string_view path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out += path[i];
            continue;
        }
        const int hi = i + 2 < path.size() ? HexDigit(path[i + 1]) : -1;
        const int lo = hi >= 0 ? HexDigit(path[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        const auto byte = static_cast<unsigned char>(hi * 16 + lo);
        if (byte < 0x20 || byte == 0x7f) return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

}  // namespace

bool LinkOpener::IsAllowed(std::string_view url, const std::string& pagesDirectory) {
    if (url.empty() || HasUnsafeCharacter(url)) return false;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (url.starts_with(scheme)) {
            std::string_view host = url.substr(scheme.size());
            host = host.substr(0, host.find_first_of("/?#"));
            return !host.empty();
        }
    constexpr std::string_view file = "file://";
    if (!url.starts_with(file) || pagesDirectory.empty()) return false;
    std::string_view link = url.substr(file.size());
    // "?" and "#" would start a query or a fragment: our pages' links have neither.
    if (link.find_first_of("?#") != std::string_view::npos || !link.starts_with('/')) return false;
    const std::optional<std::string> path = DecodedPath(link);
    if (!path) return false;
    std::error_code error;
    std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::path(*path), error);
    if (error) return false;
    std::filesystem::path root = std::filesystem::weakly_canonical(std::filesystem::path(pagesDirectory), error);
    if (error) return false;
    auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return rootEnd == root.end() && targetAt != target.end();
}

std::string LinkOpener::PagesDirectory() { return Resources::AssetPath("pages"); }

std::string LinkOpener::PageLink(const std::string& fileName) {
    // A folder may be named anything ("My Games", "#1", "100%"): every byte but the unreserved
    // ones and "/" is escaped, so the handler reads the link as the path it is.
    const std::string path = std::filesystem::absolute(PagesDirectory() + "/" + fileName).string();
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string link = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            link += static_cast<char>(c);
        } else {
            link += '%';
            link += Hex[c >> 4];
            link += Hex[c & 0x0F];
        }
    }
    return link;
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsAllowed(url, PagesDirectory())) {
        Log::Warning("LinkOpener: refused to open \"" + Printable(url) +
                     "\" (only http, https and the game's own pages)");
        return false;
    }
    const Launcher launcher = InstalledLauncher::Get();
#if defined(__EMSCRIPTEN__)
    // A page opens links in a new tab; the game's own pages are served beside it.
    if (!launcher) {
        web::OpenInNewTab(web::BrowserLink(url, PagesDirectory()));
        return true;
    }
#endif
    bool started = launcher ? launcher({"xdg-open", url}) : SpawnDetached({"xdg-open", url});
    if (!started) Log::Warning("LinkOpener: could not start xdg-open for \"" + Printable(url) + "\"");
    return started;
}

void LinkOpener::SetLauncher(Launcher launcher) { InstalledLauncher::Exchange(std::move(launcher)); }

}  // namespace engine
