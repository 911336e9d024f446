/*
 * Turns asset and data names into paths and reads files of the data folder. An asset name is tried
 * against the roots from AssetRoots, which are the host's when it gave some and otherwise worked
 * out from the environment and the executable's place. Data names are joined to the data root
 * alone, and ReadData leaves the size limit and refusals to ReadDataFile. Callers reach the active
 * object through Current.
 */
#include "engine/resources/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/core/Runtime.h"
#include "engine/resources/DataFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An empty result, when the link cannot be read, counts as outside the build tree and makes
// InstalledDataRoot skip the folder beside the program.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// Compares whole path components as text, without touching the disk or resolving links: under root
// /w/build, /w/build/bin matches but /w/build2 does not.
bool IsUnder(const fs::path& path, const fs::path& root) {
    auto p = path.lexically_normal(), r = root.lexically_normal();
    auto mismatch = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
    return !r.empty() && mismatch.first == r.end();
}

}  // namespace

FileSystem::FileSystem(std::vector<std::filesystem::path> assetRoots, std::filesystem::path dataRoot)
    : _assetRoots(std::move(assetRoots)), _dataRoot(std::move(dataRoot)) {}

std::vector<std::filesystem::path> FileSystem::DesktopAssetRoots() {
    if (const char* dir = std::getenv("ONDELLE_ASSET_DIR")) return {fs::path(dir)};
    // The executable's place is worked out once per process, while ONDELLE_ASSET_DIR above is read
    // at each call.
    static const fs::path exeDir = ExecutableDir();
    static const bool inBuildTree = IsUnder(exeDir, ONDELLE_BUILD_DIR);
    if (!inBuildTree) {
        static const fs::path installed = InstalledDataRoot(exeDir);
        if (!installed.empty()) return {installed};
    }
    return {fs::path(ONDELLE_GENERATED_ASSET_DIR), fs::path(ONDELLE_ASSET_DIR)};
}

std::filesystem::path FileSystem::InstalledDataRoot(const std::filesystem::path& exeDir) {
    std::error_code ec;
    if (!exeDir.empty()) {
        fs::path beside = exeDir / ".." / "share" / "ondelle";
        if (fs::is_directory(beside, ec)) return beside.lexically_normal();
    }
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    std::string dirs = xdg && *xdg ? xdg : "/usr/local/share:/usr/share";
    size_t start = 0;
    // With "/a:/b" the entries start at 0 and 3, then start becomes 6, past the size of 5, and the
    // loop ends. An empty entry, as after a trailing colon, is skipped below.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // Relative entries are ignored, as the XDG rules ask.
        if (!dir.empty() && dir.front() == '/') {
            fs::path candidate = fs::path(dir) / "ondelle";
            if (fs::is_directory(candidate, ec)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::vector<std::filesystem::path> FileSystem::AssetRoots() const {
    return _assetRoots ? *_assetRoots : DesktopAssetRoots();
}

std::string FileSystem::AssetPath(const std::string& relative) const {
    const std::vector<fs::path> roots = AssetRoots();
    if (roots.empty()) return relative;
    std::error_code ec;
    // The last root is not probed: its path is returned even when the file is absent, so the
    // caller's open fails on a definite name.
    for (size_t i = 0; i + 1 < roots.size(); ++i)
        if (fs::exists(roots[i] / relative, ec)) return (roots[i] / relative).string();
    return (roots.back() / relative).string();
}

std::filesystem::path FileSystem::DataPath(const std::string& name) const { return _dataRoot / name; }

std::optional<std::string> FileSystem::ReadData(const std::string& name, std::size_t maxBytes) const {
    const fs::path file = DataPath(name);
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    return ReadDataFile(file.string(), maxBytes);
}

std::vector<std::string> FileSystem::ListData() const {
    std::vector<std::string> names;
    std::error_code ec;
    // An empty root has to become "." because iterating an empty path fails. A folder that cannot
    // be opened sets ec, so the loop is skipped and the list stays empty.
    for (fs::directory_iterator it(_dataRoot.empty() ? fs::path(".") : _dataRoot, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    // Directory iteration has no set order, so sorting keeps the result stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> FileSystem::FontFile(FontFace face) const {
    auto it = _fontFiles.find(face);
    return it == _fontFiles.end() ? std::nullopt : std::optional<std::string>(it->second);
}

const FileSystem& FileSystem::Current() {
    // Looked up, never made here: the host installs it; a lookup off the main loop must not add one.
    if (Runtime::HasCurrent())
        if (const FileSystem* live = Runtime::Current().FindService<FileSystem>()) return *live;
    static const FileSystem desktop;
    return desktop;
}

void FileSystem::FetchAsset(const std::string& relative, std::function<void(bool)> done) const {
    if (_fetcher)
        _fetcher(relative, std::move(done));
    else
        done(false);
}

}  // namespace engine
