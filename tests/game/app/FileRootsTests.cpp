// A run of the whole game whose files all lie under a pair of roots it was given: an asset root
// (a copy of the shipped assets) and a data folder. In-process through a host's FileSystem, and
// as the real program under strace, where every file it touches is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "engine/resources/FileSystem.h"
#include "engine/storage/SaveFile.h"
#include "game/content/GameProgram.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Collects the daily bonus (25 diamonds on a first run's 400), then buys the background
// "Twilight Depths" (product 10) in the store. In a window half the phone layout's size each way
// (a quarter of the pixels to draw; the layout scales to the width), so the pointer's pixels are
// halves of the layout's.
const char* const Window = "270x480";
const char* const PurchaseScript =
    "10 click CollectButton\n"
    "30 click MenuButton\n"
    "45 click ShopButton\n"
    "60 move 135 200\n"
    "61 scroll -15\n"
    "75 click Product10/PurchaseButton\n";
constexpr int PurchaseFrames = 90;
constexpr int HostPrice = 100;  // the copy's price; the shipped one is 250

// The desktop's assets, generated ones first, copied into `to`; product 10 costs HostPrice there.
void CopyAssets(const fs::path& to) {
    for (const fs::path& root : engine::FileSystem::DesktopAssetRoots())
        if (fs::is_directory(root)) fs::copy(root, to, fs::copy_options::recursive | fs::copy_options::skip_existing);
    std::ifstream in(to / "data/shop.json");
    nlohmann::json shop = nlohmann::json::parse(in);
    for (auto& entry : shop["shopData"])
        if (entry["productId"] == 10) entry["price"] = HostPrice;
    std::ofstream(to / "data/shop.json", std::ios::trunc) << shop.dump(2);
}

void ExpectPurchasedWithTheHostsPrice(const fs::path& data) {
    ASSERT_TRUE(fs::exists(data / "save.db"));
    engine::SaveFile save(data / "save.db");
    EXPECT_EQ(save.GetInt("Money"), 400 + 25 - HostPrice) << "the catalogue is the asset root's";
    const std::vector<std::int32_t> items = save.GetIntList("ItemList");
    EXPECT_NE(std::find(items.begin(), items.end(), 10), items.end());
    for (const char* name : {"prefs.db", "ondelle.log", "ondelle.lock", "shot.png"})
        EXPECT_TRUE(fs::exists(data / name)) << name;
}

TEST(FileRoots, AHostsRootsCarryARunWithAPurchaseAndAScreenshot) {
    TestSupport::TempDir assets, data, desktopData;
    CopyAssets(assets.Path());
    std::ofstream(data / "input.txt") << PurchaseScript;
    // Where the desktop would keep its data folder: the host's roots leave it alone.
    ScopedEnv xdg("XDG_DATA_HOME", desktopData.Path().string());

    const engine::FileSystem host({assets.Path()}, data.Path());
    const int status = Aquarium::Content::GameProgram::Run(
        {"--headless", "--frames", std::to_string(PurchaseFrames), "--fixed-dt", "0.05", "--input",
         (data / "input.txt").string(), "--screenshot", (data / "shot.png").string(), "--window", Window},
        host);
    EXPECT_EQ(status, 0);
    ExpectPurchasedWithTheHostsPrice(data.Path());
    EXPECT_TRUE(fs::is_empty(desktopData.Path()));
    // The start-up bench reads this line.
    std::ifstream log(data / "ondelle.log");
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(std::regex_search(
        text, std::regex("ondelle: first game frame shown [0-9]+ ms after start \\([0-9]+ ms of CPU\\)\n")));
}

// The paths of the file system calls in an strace log: every path argument (not what readlink
// or execve hand back or pass on), relative ones taken from `cwd`.
std::set<fs::path> TracedPaths(const fs::path& log, const fs::path& cwd) {
    std::ifstream in(log);
    std::set<fs::path> paths;
    const std::regex quoted("\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (std::string line; std::getline(in, line);) {
        // A call strace splits between threads: its path arguments are on the "<unfinished ...>"
        // line, the "resumed>" line holds only what the call hands back (readlink's target).
        if (line.find(" resumed>") != std::string::npos) continue;
        const bool firstOnly = line.find("readlink") != std::string::npos || line.find("execve(") != std::string::npos;
        for (std::sregex_iterator it(line.begin(), line.end(), quoted), end; it != end; ++it) {
            const std::string text = (*it)[1];
            if (!text.empty()) paths.insert(fs::path(text).is_absolute() ? fs::path(text) : cwd / text);
            if (firstOnly) break;
        }
    }
    return paths;
}

bool Under(const fs::path& path, const fs::path& root) {
    const fs::path p = path.lexically_normal(), r = root.lexically_normal();
    auto mismatch = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
    return mismatch.first == r.end() || (mismatch.first != r.end() && mismatch.first->empty());
}

TEST(FileRoots, TheProgramTouchesNothingOutsideItsRootsButTheSystemsOwnFiles) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    TestSupport::TempDir assets, data, system;
    CopyAssets(assets.Path());
    std::ofstream(data / "input.txt") << PurchaseScript;
    // The system's own per-user files (font and shader caches, driver settings) go here.
    const fs::path home = system / "home", cache = system / "cache";
    fs::create_directories(home);
    fs::create_directories(cache);
    const fs::path log = system / "trace.txt";
    const std::string command = "cd '" + data.Path().string() + "' && env ASAN_OPTIONS=detect_leaks=0 HOME='" +
                                home.string() + "' XDG_CACHE_HOME='" + cache.string() + "' XDG_DATA_HOME='" +
                                (home / "data").string() + "' ONDELLE_ASSET_DIR='" + assets.Path().string() +
                                "' strace -f -qq -s 4096 -e trace=%file -o '" + log.string() + "' '" + ONDELLE_PROGRAM +
                                "' --headless --frames " + std::to_string(PurchaseFrames) +
                                " --fixed-dt 0.05 --window " + Window + " --data-dir '" + data.Path().string() +
                                "' --input input.txt --screenshot '" + (data / "shot.png").string() + "' >'" +
                                (system / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (system / "out.txt");
    ExpectPurchasedWithTheHostsPrice(data.Path());

    const std::set<fs::path> traced = TracedPaths(log, data.Path());
    const fs::path roots[] = {assets.Path(), data.Path()};
    const fs::path systemFiles[] = {"/usr",        "/lib",         "/lib64", "/bin", "/etc",
                                    "/proc",       "/sys",         "/dev",   "/run", "/var/cache/fontconfig",
                                    system.Path(), ONDELLE_PROGRAM};
    bool sawAsset = false, sawData = false;
    for (const fs::path& path : traced) {
        sawAsset |= Under(path, assets.Path()) && path != assets.Path();
        sawData |= Under(path, data.Path()) && path != data.Path();
        const bool inRoots = Under(path, roots[0]) || Under(path, roots[1]);
        const bool isSystems = std::any_of(std::begin(systemFiles), std::end(systemFiles),
                                           [&](const fs::path& s) { return Under(path, s); });
        // Making a folder (or finding the program) looks at each of its parents on the way down.
        const bool isAParent =
            std::any_of(std::begin(roots), std::end(roots), [&](const fs::path& r) { return Under(r, path); }) ||
            Under(system.Path(), path) || Under(ONDELLE_PROGRAM, path);
        EXPECT_TRUE(inRoots || isSystems || isAParent) << path;
    }
    EXPECT_TRUE(sawAsset && sawData) << "the trace holds the game's own files";
}

}  // namespace
