/*
 * Provides the fallback sheet that only logs, and the steps a desktop sheet is built from:
 * composing the clipboard text, finding the pictures folder, saving a dated copy and opening it.
 * The folder from PicturesDirectory() can be handed to SavePictureCopy(), whose returned path
 * OpenPicture() takes if it is absolute. A step that fails gives back an empty value or false
 * instead of throwing its own error. The installed sheet is the one piece of state that is kept
 * between calls.
 */
#include "engine/device/ShareSheet.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Spawn.h"

extern char** environ;

namespace engine {
namespace {

using InstalledSheet = InstalledValue<std::shared_ptr<ShareSheet>>;

#ifndef __EMSCRIPTEN__
std::string TrimLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

#endif

// The first line `xdg-user-dir PICTURES` prints; empty when it is missing, fails or takes over 2 s.
std::string XdgUserDirPictures() {
#ifdef __EMSCRIPTEN__
    return {};  // no processes in a browser page (engine/device/web shares the picture instead)
#else
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy that adddup2 places
    // on its standard output does not carry the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    char name[] = "xdg-user-dir";
    char which[] = "PICTURES";
    char* argv[] = {name, which, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, name, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process still held a write end, read() would never report the end of the output.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        // One deadline covers the whole loop, and each poll() gets only the time that is left, so
        // a helper that prints slowly cannot stretch the wait. The size check comes before each
        // read of up to 512 bytes, so the text ends at 4607 bytes at most.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (int reads = 0; reads < 64 && out.size() < 4096; ++reads) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{fds[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char chunk[512];
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n <= 0) break;
            out.append(chunk, static_cast<size_t>(n));
        }
        int status = 0;
        // A helper that has not exited by now is killed, which lets the blocking waitpid() return
        // soon and leaves no zombie. Whatever it had already printed is still used.
        if (waitpid(pid, &status, WNOHANG) != pid) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    close(fds[0]);
    const size_t nl = out.find('\n');
    return TrimLine(nl == std::string::npos ? out : out.substr(0, nl));
#endif
}

}  // namespace

ShareSheet& ShareSheet::Current() {
    // The sheet is kept alive by the runtime's service until it is replaced.
    if (std::shared_ptr<ShareSheet> sheet = InstalledSheet::Get()) return *sheet;
    static LoggingShareSheet logging;  // stateless: one serves every runtime
    return logging;
}

void ShareSheet::SetCurrent(std::shared_ptr<ShareSheet> sheet) {
    InstalledSheet::Exchange(sheet ? std::move(sheet) : std::make_shared<LoggingShareSheet>());
}

std::string ShareSheet::ClipboardText(const ShareRequest& request) {
    // With both fields empty this returns the empty text, so a lone newline is never produced.
    if (request.url.empty()) return request.text;
    if (request.text.empty()) return request.url;
    return request.text + "\n" + request.url;
}

std::filesystem::path ShareSheet::PicturesDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir) return dir;
    const char* home = std::getenv("HOME");
    const std::string homeDir = home ? home : "";
    // Without a configured folder the tool prints the home folder itself: not a pictures folder.
    const std::string named = XdgUserDirPictures();
    // Drops trailing slashes so that "/home/ann/" and "/home/ann" compare equal; the size check
    // keeps the root "/" from becoming empty.
    auto bare = [](std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    };
    // Only an absolute answer is taken. This works without HOME too, as the comparison is then
    // with an empty string.
    if (!named.empty() && named.front() == '/' && bare(named) != bare(homeDir)) return named;
    if (homeDir.empty()) return {};
    return std::filesystem::path(homeDir) / "Pictures";
}

std::string ShareSheet::SavedPictureName(const DateTime& now) {
    char name[64];
    // The zero-padded fields make names sort by time: 5 March 2024, 09:07:02 gives
    // "Ondelle-20240305-090702.png". SavePictureCopy() relies on the four-character ".png" ending.
    std::snprintf(name, sizeof name, "Ondelle-%04d%02d%02d-%02d%02d%02d.png", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    return name;
}

std::optional<std::filesystem::path> ShareSheet::SavePictureCopy(const std::string& imagePath,
                                                                 const std::filesystem::path& picturesDirectory,
                                                                 const DateTime& now) {
    std::error_code ec;
    if (imagePath.empty() || !std::filesystem::is_regular_file(imagePath, ec)) {
        Log::Warning("Share: no picture to save at \"" + imagePath + "\"");
        return std::nullopt;
    }
    if (picturesDirectory.empty()) {
        Log::Warning("Share: no pictures folder (HOME is not set); the picture is not saved");
        return std::nullopt;
    }
    const std::filesystem::path folder = picturesDirectory / "Ondelle";
    std::filesystem::create_directories(folder, ec);
    // The error code is tested because create_directories() also returns false when the folder
    // already exists, which is fine here.
    if (ec) {
        Log::Warning("Share: cannot create " + folder.string() + ": " + ec.message());
        return std::nullopt;
    }
    const std::string name = SavedPictureName(now);
    std::filesystem::path target = folder / name;
    // Two shares within one second keep both pictures.
    for (int n = 2; std::filesystem::exists(target, ec) && n < 100; ++n)
        target = folder / (name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".png");
    // With copy_options::none an existing target is an error, not overwritten. That also covers
    // the case where the names up to "-99" are all taken: the loop stops there and the copy fails.
    if (!std::filesystem::copy_file(imagePath, target, std::filesystem::copy_options::none, ec) || ec) {
        Log::Warning("Share: cannot save the picture to " + target.string() + ": " + ec.message());
        return std::nullopt;
    }
    return target;
}

bool ShareSheet::OpenPicture(const std::filesystem::path& picture) {
    std::error_code ec;
    // An absolute path never reads as an option of the viewer.
    if (!picture.is_absolute() || !std::filesystem::is_regular_file(picture, ec)) {
        Log::Warning("Share: no saved picture to open at \"" + picture.string() + "\"");
        return false;
    }
    // Success means that xdg-open was started; its exit status is not reported back.
    if (!SpawnDetached({"xdg-open", picture.string()})) {
        Log::Warning("Share: could not start xdg-open for \"" + picture.string() + "\"");
        return false;
    }
    return true;
}

ShareOutcome LoggingShareSheet::Share(const ShareRequest& request) {
    Log::Info("Share (no share sheet here): text=\"" + request.text + "\", url=\"" + request.url + "\", image=\"" +
              request.imagePath + "\"");
    // The default outcome says that no text was copied and no picture saved.
    return {};
}

bool LoggingShareSheet::OpenPicture(const std::filesystem::path& picture) {
    Log::Info("Share (no picture viewer here): would open \"" + picture.string() + "\"");
    // Reports success without looking at the file, unlike the base class.
    return true;
}

}  // namespace engine
