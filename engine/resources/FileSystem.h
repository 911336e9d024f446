#pragma once
// Where the game's files are: the one place that knows the asset root (what the game ships:
// catalogue, text table, audio, pages, icons) and the data folder (what a player's game writes:
// save and preferences files, the lock, the log, screenshots, a tester's settings). The desktop
// resolves both from the install layout and the command line; a host with a virtual file system
// (a browser page's) hands in its own pair, and every file the game opens then lies under them.
// Fonts are found by the system's font lookup unless the host names a font file for a face.
//
// The program's composition root makes one and installs it in the runtime
// (`Runtime::Service<FileSystem>() = files`); engine code reaches it through FileSystem::Current(),
// which falls back to the desktop's roots while no runtime is alive.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class FontFace;

class FileSystem {
public:
    /// The desktop's asset roots (see DesktopAssetRoots, asked again at each lookup, so a changed
    /// ONDELLE_ASSET_DIR counts) and no data folder.
    FileSystem() = default;
    /// Given roots: assets are looked up in assetRoots in order (the first that holds a file wins,
    /// else the last names where it would be); dataRoot is the data folder.
    FileSystem(std::vector<std::filesystem::path> assetRoots, std::filesystem::path dataRoot);

    /// The asset roots of this program on a desktop: ONDELLE_ASSET_DIR when set; a program in the
    /// build tree reads the clone (the generated assets first); an installed one reads
    /// ../share/ondelle beside its executable, then ondelle/ in XDG_DATA_DIRS.
    [[nodiscard]] static std::vector<std::filesystem::path> DesktopAssetRoots();
    /// The data folder of an installed copy whose program lies in exeDir: ../share/ondelle beside
    /// it, else ondelle/ in the first absolute entry of XDG_DATA_DIRS (default
    /// /usr/local/share:/usr/share) that holds one; empty when there is none.
    [[nodiscard]] static std::filesystem::path InstalledDataRoot(const std::filesystem::path& exeDir);

    /// The roots assets are looked up in, in order.
    [[nodiscard]] std::vector<std::filesystem::path> AssetRoots() const;
    [[nodiscard]] const std::filesystem::path& DataRoot() const { return _dataRoot; }
    void SetDataRoot(std::filesystem::path dataRoot) { _dataRoot = std::move(dataRoot); }

    /// Path of a shipped file such as "data/localize.json".
    [[nodiscard]] std::string AssetPath(const std::string& relative) const;
    /// Path of a file in the data folder such as "save.db". Empty root: relative to the working folder.
    [[nodiscard]] std::filesystem::path DataPath(const std::string& name) const;

    /// The whole data-folder file `name`, at most maxBytes, or nullopt when there is none; a file
    /// that exists but cannot be used throws DataFileError (see ReadDataFile).
    [[nodiscard]] std::optional<std::string> ReadData(const std::string& name, std::size_t maxBytes) const;
    /// Names of the regular files directly in the data folder, sorted; empty when it cannot be read.
    [[nodiscard]] std::vector<std::string> ListData() const;

    /// Fetches a shipped file that is not in the first download (a browser page's music) into its
    /// AssetPath, then calls done with whether it is there; done runs on the main loop, later.
    using AssetFetcher = std::function<void(const std::string& relative, std::function<void(bool)> done)>;
    void SetAssetFetcher(AssetFetcher fetcher) { _fetcher = std::move(fetcher); }
    /// True when the host fetches files on demand (FetchAsset); the desktop has every file at hand.
    [[nodiscard]] bool FetchesAssets() const { return static_cast<bool>(_fetcher); }
    /// Asks the host for `relative`; without a fetcher, done(false) runs at once.
    void FetchAsset(const std::string& relative, std::function<void(bool)> done) const;

    /// A host's font file for a face, used instead of the system's font lookup.
    void SetFontFile(FontFace face, std::string path) { _fontFiles[face] = std::move(path); }
    [[nodiscard]] std::optional<std::string> FontFile(FontFace face) const;

    /// The live runtime's file system, or (no runtime alive) one with the desktop's asset roots.
    [[nodiscard]] static const FileSystem& Current();

private:
    std::optional<std::vector<std::filesystem::path>> _assetRoots;  // none: the desktop's
    std::filesystem::path _dataRoot;
    std::map<FontFace, std::string> _fontFiles;
    AssetFetcher _fetcher;
};

}  // namespace engine
